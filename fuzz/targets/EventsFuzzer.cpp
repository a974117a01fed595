// A study's ".events" file, opened, saved on close and opened again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Cp1252.h"
#include "study/TRawFileZazudiEventList.h"

using namespace zazudi;
using study::TRawFileZazudiEventList;

namespace {

struct Event {
    double time, duration;
    std::string text;
    bool inReport;
    bool operator==(const Event& other) const {
        // Bit for bit: a NaN read from the file must come back as the same NaN.
        return std::memcmp(&time, &other.time, sizeof time) == 0 &&
               std::memcmp(&duration, &other.duration, sizeof duration) == 0 && text == other.text &&
               inReport == other.inReport;
    }
};

std::vector<Event> eventsOf(TRawFileZazudiEventList& list) {
    std::vector<Event> events;
    for (std::int32_t i = 0; i < list.getCount(); ++i) {
        const study::TZazudiEvent* event = list.getEvent(i);
        fuzz::check(event != nullptr && event->id == i, "an event is missing or misnumbered");
        events.push_back({event->time, event->duration, event->text, event->inReport});
    }
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch& scratch = fuzz::Scratch::get();
    scratch.reset();
    const std::filesystem::path file = scratch.dataFolder() / "00000001.events";
    fuzz::writeFile(file, fuzz::bytesOf(data, size));
    signal::TSignal& recording = fuzz::recording(3);

    std::vector<Event> read;
    {
        TRawFileZazudiEventList list(&recording, file, 0);
        read = eventsOf(list);
        // Every record begun counts, down to a lone start time, up to a record no writer makes,
        // where the file is said to be damaged.
        const std::size_t begun =
            (size + TRawFileZazudiEventList::kRecordSize - 8) / TRawFileZazudiEventList::kRecordSize;
        fuzz::check(list.damaged() ? read.size() <= begun : read.size() == begun, "events were lost or invented");
        list.close();
    }
    // A description that filled its whole field loses its last character to the terminator the
    // save writes; nothing else may change.
    for (Event& event : read) event.text = platform::cutToCp1252Width(event.text, TRawFileZazudiEventList::kTextFieldSize - 1);
    const std::string saved = fuzz::readFile(file);
    TRawFileZazudiEventList reread(&recording, file, 0);
    fuzz::check(eventsOf(reread) == read, "the saved events do not read back as they were");
    reread.addEvent()->setText("Evento");
    reread.deleteEvent(reread.getCount() - 1);
    reread.close();
    fuzz::check(fuzz::readFile(file) == saved, "saving the events again changed them");
    return 0;
}
