/*
 * Draws the event editor and the events view with sample events. The editor is filled through a
 * set of fields and a description history and leaves the study's event list alone. The view shows
 * the study's own list, so its events are added to that list first and removed again after the
 * picture.
 */
#include "EventEditorSnapshots.h"

#include <QApplication>
#include <cmath>

#include "SnapshotContext.h"
#include "platform/Folders.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "views/EventDescriptionHistory.h"
#include "study/TZazudiEvent.h"
#include "study/TZazudiEventList.h"
#include "views/TFormEventEditor.h"
#include "views/TFrameEvents.h"

namespace zazudi::tools {

void renderEventEditor(SnapshotContext& context) {
    views::EventDescriptionHistory history(platform::dataFolder());
    history.reload();
    for (const char* description : {"Dolor precordial", "Mareo", "palpitaciones"}) history.remember(description);
    views::EventEditorFields fields;
    fields.recordingStart = context.signalStart();
    const signal::TSignal* recording = context.study().signal;
    // Truncated, not rounded, so the length never exceeds the recording: 86399.8 becomes 86399.
    // Without a signal it is 0.
    fields.recordingLength = recording ? static_cast<int>(std::trunc(recording->getDuration())) : 0;
    // Times here are in days, so this is one hour after the recording's start.
    fields.startTime = fields.recordingStart + 3600.0 / 86400.0;
    fields.duration = 10;
    fields.description = "Mareo";
    views::TFormEventEditor editor(platform::dataFolder());
    editor.setFields(fields);
    editor.adjustSize();
    editor.show();
    QApplication::processEvents();
    context.save(editor, "event-editor");
    editor.hide();
}

void renderEventsView(SnapshotContext& context) {
    study::TZazudiStudy& study = context.study();
    if (!study.eventList) return;
    const struct {
        const char* text;
        double startS, durationS;
        bool inReport;
    } events[] = {{"Palpitaciones al subir la escalera", 95.0, 30.0, true},
                  {"Mareo", 12.0, 120.0, false},
                  {"Dolor precordial", 600.5, 5.0, true}};
    // The durations go in as 30, 120 and 5 s, in neither rising nor falling order, so the sorting
    // below shows in the picture.
    for (const auto& made : events) {
        study::TZazudiEvent* event = study.eventList->addEvent();
        event->setText(made.text);
        event->time = made.startS;
        event->duration = made.durationS;
        event->inReport = made.inReport;
    }
    views::TFrameEvents frame;
    frame.resize(700, 220);
    frame.setStudy(&study);
    frame.sortBy(views::EventTable::Duration);
    frame.selectRow(1);
    frame.show();
    QApplication::processEvents();
    context.save(frame, "events-view");
    // The view lets go of the study before the events it lists are deleted.
    frame.setStudy(nullptr);
    // Removes the last event once per event added: a list grown from 2 to 5 loses indexes 4, 3 and
    // 2. This relies on addEvent appending and on the view's sorting leaving the study's list in
    // its order.
    for (std::size_t i = 0; i < std::size(events); ++i) study.eventList->deleteEvent(study.eventList->getCount() - 1);
}

} // namespace zazudi::tools
