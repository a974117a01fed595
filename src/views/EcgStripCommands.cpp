/*
 * Carries out the strip's menu commands on the study and works out which of them apply. Beats are
 * read through readBeat before they are judged, so a bad id or an absent beat list ends in a
 * refusal rather than an access. Commands on a selection change the beats one by one and
 * invalidate the results once after the loop. Events take a separate path: eventProposal fills the
 * editor's fields, and saveEvent converts them back to signal time and stores them.
 */
#include "views/EcgStripCommands.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "beats/TBeat.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "log/Traza.h"
#include "study/TZazudiEvent.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiStudy.h"
#include "views/EventEditorFields.h"

namespace zazudi::views {
namespace {

constexpr double kDayS = 24.0 * 60 * 60;

// The id is tested before the list is asked, so -1 for no current beat gives nothing, as does a
// study without a beat list.
std::optional<beats::TBeat> readBeat(const study::TZazudiStudy& study, int id) {
    beats::TBeat beat;
    if (id < 0 || !study.beatList || !study.beatList->getBeat(id, beat)) return std::nullopt;
    return beat;
}

double rrOf(const beats::TBeat& beat) {
    return beat.getValue(beats::TBeat::RR);
}

} // namespace

void EcgStripCommands::deleteBeats(const std::set<int>& selected) {
    for (const int id : selected) {
        // Ids come in ascending order, so stopping here leaves the higher ids untouched while the
        // lower ones stay deleted.
        if (!readBeat(study_, id)) break;
        study_.deleteBeat(id, false);
        log::Traza::getInstance().print(log::modules::GUI, "ECG.Falso latido: '%d'", id);
    }
    // Stands outside the loop so that a large selection causes one invalidation, also after an
    // early stop.
    study_.invalidateResults();
}

void EcgStripCommands::restoreBeats(const std::set<int>& selected) {
    for (const int id : selected) {
        if (!readBeat(study_, id)) break;
        study_.restoreBeat(id, false);
        log::Traza::getInstance().print(log::modules::GUI, "ECG.Recuperar latido: '%d'", id);
    }
    study_.invalidateResults();
}

void EcgStripCommands::reclassifyClass(int currentBeat, int labelIndex) {
    const std::optional<beats::TBeat> beat = readBeat(study_, currentBeat);
    // Class ids of 0 and below are not treated as a class that can be labelled as a whole.
    if (!beat || !beat->valid || beat->classId <= 0) return;
    const std::string label = labelAt(labelIndex);
    if (label.empty()) return;
    study_.labelClass(beat->classId, label);
    log::Traza::getInstance().print(log::modules::GUI, "ECG.Reclasificar Grupo ID: '%d' Tipo: '%s' ", beat->classId,
                                    label.c_str());
}

void EcgStripCommands::reclassifyBeats(const std::set<int>& selected, int labelIndex) {
    const std::string label = labelAt(labelIndex);
    if (!label.empty()) {
        for (const int id : selected) {
            const std::optional<beats::TBeat> beat = readBeat(study_, id);
            // Written as a negated comparison so that a NaN RR stops the walk too.
            if (!beat || !(rrOf(*beat) > 0.0)) break;
            // The restore comes first because the selection may hold false beats, which have to be
            // beats again before they move to a class.
            study_.restoreBeat(id, false);
            study_.moveBeatToNewClass(id, label, false);
            log::Traza::getInstance().print(log::modules::GUI, "ECG.Reclasificar latido ID: '%d' Tipo: '%s' ", id,
                                            label.c_str());
        }
    }
    // Reached with an empty label as well, when no beat was changed.
    study_.invalidateResults();
}

bool EcgStripCommands::canDeleteRR(int currentBeat) const {
    const std::optional<beats::TBeat> beat = readBeat(study_, currentBeat);
    return beat && beat->valid && rrOf(*beat) > 0.0;
}

// Among valid beats this is the counterpart of canDeleteRR: an RR of 0.8 can be deleted, one of 0
// or below can be restored, so the two are never both true.
bool EcgStripCommands::canRestoreRR(int currentBeat) const {
    const std::optional<beats::TBeat> beat = readBeat(study_, currentBeat);
    return beat && beat->valid && rrOf(*beat) <= 0.0;
}

void EcgStripCommands::deleteRR(int currentBeat) {
    // The id is checked here only for being negative; whether the edit makes sense is what
    // canDeleteRR answers beforehand. The log line is written either way.
    if (currentBeat >= 0) study_.deleteRR(currentBeat, true);
    log::Traza::getInstance().print(log::modules::GUI, "ECG.Anular RR del latido '%d'", currentBeat);
}

void EcgStripCommands::restoreRR(int currentBeat) {
    if (currentBeat >= 0) study_.restoreRR(currentBeat);
    log::Traza::getInstance().print(log::modules::GUI, "ECG.Restaurar RR del latido '%d'", currentBeat);
}

EventEditorFields EcgStripCommands::eventProposal(double signalStart, double stripStartS, double visibleS,
                                                 double recordingS) {
    EventEditorFields fields;
    fields.recordingStart = signalStart;
    fields.recordingLength = static_cast<int>(std::trunc(recordingS));
    // Positions on the strip are seconds while the editor works in days, hence the division.
    fields.startTime = signalStart + stripStartS / kDayS;
    // A strip 10 s wide at 95 s of a 100.7 s recording has 5.7 s left and proposes 5.
    fields.duration = static_cast<int>(std::trunc(std::min(visibleS, recordingS - stripStartS)));
    fields.showInReport = true;
    return fields;
}

void EcgStripCommands::saveEvent(const EventEditorFields& fields, double signalStart) {
    if (!study_.eventList) return;
    log::Traza& trace = log::Traza::getInstance();
    study::TZazudiEvent* event = study_.eventList->addEvent();
    // Subtracting two day numbers leaves tiny errors, so 12.0000003 s is rounded through
    // milliseconds to 12.0.
    event->time = std::round((fields.startTime - signalStart) * kDayS * 1000.0) / 1000.0;
    trace.print(log::modules::GUI, "ECG.Nuevo evento.Posicion: '%.2f'", event->time);
    event->duration = fields.duration;
    trace.print(log::modules::GUI, "ECG.Nuevo evento.Duracion: '%.d'", fields.duration);
    event->setText(fields.description);
    trace.print(log::modules::GUI, "ECG.Nuevo evento.Descripcion: '%s'", event->text.c_str());
    event->inReport = fields.showInReport;
    trace.print(log::modules::GUI, "ECG.Nuevo evento.En Informe: %s", fields.showInReport ? "Si" : "No");
    // Saved last, once all fields are set, so the file receives the complete event.
    study_.eventList->save();
}

EcgPopupState EcgStripCommands::popupState(const std::set<int>& selected, int currentBeat) const {
    EcgPopupState state;
    if (selected.empty()) return state;
    // With several beats no individual beat is read: the beat commands are all offered and the
    // walks decide per beat. The class command stays off, since it acts on one current beat.
    if (selected.size() > 1) {
        state.reclassifyBeat = state.deleteBeat = state.restoreBeat = state.plural = true;
        return state;
    }
    // With a single selection the state describes currentBeat, not the id held in the set.
    const std::optional<beats::TBeat> beat = readBeat(study_, currentBeat);
    const bool valid = beat && beat->valid;
    state.reclassifyClass = valid && beat->classId > 0;
    // Class 0 is accepted here but not for the whole-class command above. The RR test matches the
    // one that would stop reclassifyBeats.
    state.reclassifyBeat = valid && beat->classId >= 0 && rrOf(*beat) > 0.0;
    state.deleteBeat = valid && beat->classId >= 0;
    // For a single beat exactly one of delete and restore is enabled.
    state.restoreBeat = !state.deleteBeat;
    return state;
}

std::vector<std::string> EcgStripCommands::labels() const {
    std::vector<std::string> result;
    if (!study_.beatClassification) return result;
    // The list has no count to ask for; the first null label ends it.
    for (int i = 0; const char* label = study_.beatClassification->getLabel(i); ++i) result.emplace_back(label);
    return result;
}

// An index out of range, or a study without a classification, yields an empty string, which the
// reclassify commands take as nothing to do.
std::string EcgStripCommands::labelAt(int labelIndex) const {
    const char* label = study_.beatClassification && labelIndex >= 0 ? study_.beatClassification->getLabel(labelIndex)
                                                                      : nullptr;
    return label ? std::string(label) : std::string();
}

} // namespace zazudi::views
