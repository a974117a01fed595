// A study's ".beats" file, in the current format or the old headerless one, opened through the
// database's factory (which picks the format) over a recording of each channel count.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "beats/FileMode.h"
#include "beats/TBeat.h"
#include "beats/TRawFileBeatList.h"
#include "database/StudyFileFactories.h"
#include "signal/TSignal.h"

using namespace zazudi;

namespace {

void readAndEdit(signal::TSignal& recording, const std::filesystem::path& file, std::string_view bytes) {
    const std::unique_ptr<beats::TBeatList> list = database::makeBeatList(recording, file, beats::OpenExisting);
    auto* records = dynamic_cast<beats::BeatRecordFile*>(list.get());
    fuzz::check(records != nullptr, "the factory made no record file");
    const std::size_t header = dynamic_cast<beats::TRawFileBeatList*>(list.get()) ? beats::TRawFileBeatList::headerBytes : 0;
    const std::size_t recordSize = records->getRecordSize();
    const std::int32_t count = list->getCount();
    fuzz::check(static_cast<std::size_t>(count) == (bytes.size() < header ? 0 : (bytes.size() - header) / recordSize),
                "the beat count does not follow the file size");

    beats::TBeat beat;
    for (std::int32_t i = 0; i < count; ++i) {
        fuzz::check(list->getBeat(i, beat) && beat.id == i, "a counted beat cannot be read");
    }
    fuzz::check(!list->getBeat(count, beat) && !list->getBeat(-1, beat), "a beat outside the list was read");

    // Edits write whole records in place and append after the last whole one: the records that
    // were there stay as they were.
    beats::TBeat added(0, &recording);
    added.time = 1.5;
    added.classId = 1;
    fuzz::check(list->addBeat(added) == count, "an added beat did not take the next number");
    fuzz::check(list->getLastBeat(beat) && beat.classId == 1, "an added beat does not read back");
    if (count > 0) {
        list->deleteBeat(0);
        list->undeleteBeat(0);
    }
    list->flush();
    const std::string after = fuzz::readFile(file);
    const std::size_t kept = header + static_cast<std::size_t>(count) * recordSize;
    fuzz::check(after.size() == std::max(kept, header) + recordSize, "the file does not end after the added beat");
    const std::size_t headerKept = std::min(header, bytes.size());
    fuzz::check(after.compare(0, headerKept, bytes.substr(0, headerKept)) == 0, "an edit changed the header");
    if (count > 1) {
        const std::size_t untouched = header + recordSize;  // the first record was deleted and undeleted
        fuzz::check(after.compare(untouched, kept - untouched, bytes.substr(untouched, kept - untouched)) == 0,
                    "an edit changed records it did not touch");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch& scratch = fuzz::Scratch::get();
    scratch.reset();
    const std::filesystem::path file = scratch.dataFolder() / "00000001.beats";
    const std::string_view bytes = fuzz::bytesOf(data, size);
    for (int channels = 1; channels <= signal::TSignal::kMaxChannels; ++channels) {
        fuzz::writeFile(file, bytes);
        readAndEdit(fuzz::recording(channels), file, bytes);
    }
    return 0;
}
