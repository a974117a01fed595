/*
 * Carries the event editor's fields into the study's event list and back. Editor starts are dates
 * in days while an event keeps seconds from the recording's start, so write and fieldsOf convert
 * in opposite directions with the same recordingStart_. Each change runs in one order: find the
 * list or event, alter it in memory, log it, then save the whole list.
 */
#include "views/EventListCommands.h"

#include <cmath>

#include "log/Traza.h"
#include "signal/TSignal.h"
#include "study/TZazudiEvent.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiStudy.h"

namespace zazudi::views {
namespace {

constexpr double kDayS = 86400.0;

// The editor's fields into the event, each logged as "Eventos.<what> <field>: ...".
void write(study::TZazudiEvent& event, const EventEditorFields& fields, double recordingStart, const char* what) {
    log::Traza& trace = log::Traza::getInstance();
    // To the millisecond, so that a start the editor gave in whole seconds stays whole.
    event.time = std::round((fields.startTime - recordingStart) * kDayS * 1000.0) / 1000.0;
    trace.print(log::modules::GUI, "Eventos.%s Posicion: '%.2f'", what, event.time);
    event.duration = fields.duration;
    trace.print(log::modules::GUI, "Eventos.%s Duracion: '%d'", what, fields.duration);
    event.setText(fields.description);
    // Logged from the event, after setText, so the trace shows the text the event holds, not the
    // one passed in.
    trace.print(log::modules::GUI, "Eventos.%s Descripcion: '%s'", what, event.text.c_str());
    event.inReport = fields.showInReport;
    trace.print(log::modules::GUI, "Eventos.%s En Informe: %s", what, fields.showInReport ? "Si" : "No");
}

} // namespace

// The study is held by reference and must outlive this object; its list and signal are looked up
// anew in each call.
EventListCommands::EventListCommands(study::TZazudiStudy& study, double recordingStart)
    : study_(study), recordingStart_(recordingStart) {}

// Cut, not rounded: 3599.8 s of signal gives 3599, so the length offered to the editor does not
// pass the last sample. Without a signal it is 0.
int EventListCommands::recordingLength() const {
    return study_.signal ? static_cast<int>(std::trunc(study_.signal->getDuration())) : 0;
}

EventEditorFields EventListCommands::newEventFields() const {
    EventEditorFields fields;
    fields.recordingStart = recordingStart_;
    fields.recordingLength = recordingLength();
    fields.startTime = recordingStart_;
    fields.duration = 10;
    fields.showInReport = true;
    return fields;
}

std::optional<EventEditorFields> EventListCommands::fieldsOf(int index) const {
    const study::TZazudiEvent* event = study_.eventList ? study_.eventList->getEvent(index) : nullptr;
    if (!event) return std::nullopt;
    // Takes the recording's bounds from the new-event fields; the new event's own defaults are
    // overwritten below.
    EventEditorFields fields = newEventFields();
    fields.description = event->text;
    fields.startTime = recordingStart_ + event->time / kDayS;
    // 12.7 s becomes 12, and confirming the editor unchanged then stores 12.
    fields.duration = static_cast<int>(std::trunc(event->duration));
    fields.showInReport = event->inReport;
    return fields;
}

void EventListCommands::addEvent(const EventEditorFields& fields) {
    if (!study_.eventList) return;
    // The event joins the list before its fields are filled, so the save has to come after write.
    write(*study_.eventList->addEvent(), fields, recordingStart_, "Nuevo");
    study_.eventList->save();
}

void EventListCommands::changeEvent(int index, const EventEditorFields& fields) {
    study::TZazudiEvent* event = study_.eventList ? study_.eventList->getEvent(index) : nullptr;
    if (!event) return;
    write(*event, fields, recordingStart_, "Editado");
    study_.eventList->save();
}

void EventListCommands::deleteEvent(int index) {
    // Checked first so that an index without an event causes neither a log entry nor a file write.
    if (!study_.eventList || !study_.eventList->getEvent(index)) return;
    study_.eventList->deleteEvent(index);
    log::Traza::getInstance().printText(log::modules::GUI, "Eventos.Evento eliminado");
    study_.eventList->save();
}

} // namespace zazudi::views
