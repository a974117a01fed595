#pragma once

#include <optional>

#include "views/EventEditorFields.h"

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::views {

// What the events view's New, Edit and Delete do to the study's event list. Every change is
// written to the study's event file at once, a deletion too, so that a crash cannot bring back an
// event the user deleted nor lose one entered; a failed write throws with the change made in
// memory (the list's next save writes it). Each change is logged under "Eventos.".
class EventListCommands {
public:
    // recordingStart: date and time of the first sample (days).
    EventListCommands(study::TZazudiStudy& study, double recordingStart);

    // The editor's fields for a new event: at the recording's start, 10 s, shown in the report.
    EventEditorFields newEventFields() const;
    // The editor's fields for the event at the index (its duration cut to whole seconds); nothing
    // when the list has no such event.
    std::optional<EventEditorFields> fieldsOf(int index) const;

    // The study's list without event list does nothing.
    void addEvent(const EventEditorFields& fields);
    // Nothing for an index the list does not hold.
    void changeEvent(int index, const EventEditorFields& fields);
    void deleteEvent(int index);

private:
    // Whole seconds of signal.
    int recordingLength() const;

    study::TZazudiStudy& study_;
    double recordingStart_;
};

} // namespace zazudi::views
