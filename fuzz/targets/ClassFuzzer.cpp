// A study's ".class" file, opened over a recording of each channel count, used as the review does,
// saved and opened again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "FuzzSupport.h"
#include "beats/FileMode.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TRawFileBeatList.h"
#include "signal/TSignal.h"

using namespace zazudi;
using beats::TRawFileBeatClassification;

namespace {

// Gives the ids in the order of the class walk. openUseAndSave compares two such lists and runs a
// binary search on one, so it relies on the walk giving ascending ids.
std::vector<std::int32_t> classIds(TRawFileBeatClassification& classes) {
    std::vector<std::int32_t> ids;
    for (beats::TBeatClass* c = classes.getFirstClass(); c; c = classes.getNextClass()) ids.push_back(c->getId());
    fuzz::check(static_cast<std::int32_t>(ids.size()) == classes.getClassCount(), "the class walk missed classes");
    return ids;
}

// What the class views read of every class.
void look(TRawFileBeatClassification& classes, int channels) {
    // The values are dropped, since the test is that each getter copes with whatever the file put
    // into the class. A class from the input need not own any of the list's beats, so the answer
    // for beat 0 is not checked either.
    for (beats::TBeatClass* c = classes.getFirstClass(); c; c = classes.getNextClass()) {
        c->getAverageRR();
        c->getAverageRRDifference();
        c->getLabel();
        for (int channel = 0; channel < channels; ++channel) {
            c->getTemplate(channel);
            c->getPolarity(channel);
            c->getAverageQRSDuration(channel);
        }
        beats::TBeat first;
        c->getBeat(0, first);
    }
}

// Takes one class file through load, save, reload and second save, then edits it. Only the first
// load may be refused, and then the file must still hold the input's bytes. The later steps run
// outside refused, so an error over a file the product itself saved ends the run.
void openUseAndSave(signal::TSignal& recording, beats::TBeatList& list, const std::filesystem::path& file,
                    std::string_view bytes) {
    const int channels = recording.getChannelCount();
    // The optional lets the object be built inside the refused action yet outlive it, and lets
    // reset destroy it at a chosen point below.
    std::optional<TRawFileBeatClassification> classes;
    if (fuzz::refused([&] { classes.emplace(&recording, &list, file, beats::OpenExisting); })) {
        fuzz::check(fuzz::readFile(file) == bytes, "a class file that could not be read was changed");
        return;
    }
    look(*classes, channels);
    const std::vector<std::int32_t> ids = classIds(*classes);
    classes->save();
    // Read while the classes are still open, so that the comparison after reset shows whether
    // closing them writes anything different.
    const std::string saved = fuzz::readFile(file);
    classes.reset();
    fuzz::check(fuzz::readFile(file) == saved, "closing the classes changed what was saved");

    TRawFileBeatClassification reread(&recording, &list, file, beats::OpenExisting);
    fuzz::check(classIds(reread) == ids, "the saved classes do not read back as they were");
    // Loading and saving without an edit must give identical bytes. The ids alone would not show a
    // change in the other fields of a class.
    reread.save();
    fuzz::check(fuzz::readFile(file) == saved, "saving the classes again changed them");

    // The edits of the review: a new class, merging two, deleting one.
    const beats::TBeatClass* created = reread.createNewClass();
    // ids was taken before the new class was made, so the new number must be absent from it and
    // the count exactly one higher.
    fuzz::check(!std::ranges::binary_search(ids, created->getId()) && reread.getClassCount() == std::ssize(ids) + 1,
                "a new class took the number of a class that exists");
    // Merging needs two classes, and the input may hold fewer. Nothing is compared after the merge
    // and the delete; they only have to get through without an error.
    if (ids.size() >= 2) reread.mergeClasses(ids[0], ids[1]);
    reread.deleteClass(created->getId());
}

// The beat file of four beats in two classes over a recording of the channel count, as written
// once; every input starts from these bytes, since merging classes rewrites the beats' class ids.
const std::string& beatFileBytes(int channels, const std::filesystem::path& file) {
    // One slot for each channel count, at index channels - 1, so channels must lie between 1 and
    // kMaxChannels. An empty slot means that the bytes were not made yet.
    static std::string made[signal::TSignal::kMaxChannels];
    std::string& bytes = made[channels - 1];
    if (bytes.empty()) {
        signal::TSignal& recording = fuzz::recording(channels);
        beats::TRawFileBeatList list(&recording, file, beats::CreateNew);
        for (int i = 0; i < 4; ++i) {
            // The four beats lie at 0.8, 1.6, 2.4 and 3.2 and alternate between the classes 1, 2,
            // 1 and 2, so both classes own beats that a merge has to move.
            beats::TBeat beat(i, &recording);
            beat.time = 0.8 * (i + 1);
            beat.classId = 1 + i % 2;
            list.addBeat(beat);
        }
        // The list is still open when the file is read back, so the beats must be flushed first or
        // the kept bytes could lack some of them.
        list.flush();
        bytes = fuzz::readFile(file);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch& scratch = fuzz::Scratch::get();
    fuzz::assignBasicLabels();
    scratch.reset();
    const std::filesystem::path file = scratch.dataFolder() / "00000001.class";
    const std::filesystem::path beatsFile = scratch.dataFolder() / "00000001.beats";
    const std::string_view bytes = fuzz::bytesOf(data, size);
    for (int channels = 1; channels <= signal::TSignal::kMaxChannels; ++channels) {
        signal::TSignal& recording = fuzz::recording(channels);
        // On first use the inner call creates the file at this same path and closes it before the
        // write here. Writing it again in each round undoes what the merge of the round before did
        // to the beats.
        fuzz::writeFile(beatsFile, beatFileBytes(channels, beatsFile));
        beats::TRawFileBeatList list(&recording, beatsFile, beats::OpenExisting);
        // The round before may have saved over the class file, so each channel count gets the
        // input's bytes anew. The beat list is made before the classes that point to it and
        // outlives them.
        fuzz::writeFile(file, bytes);
        openUseAndSave(recording, list, file, bytes);
    }
    return 0;
}
