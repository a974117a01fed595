/*
 * Turns the lowest and highest heart rate results of a study into events in its event list. Both
 * public functions share one path and differ only in a flag that skips texts already in the list.
 * The heart rate analysis must have been made beforehand; otherwise only a log line results.
 */
#include "workflow/MinMaxEvents.h"

#include "analysis/AnalysisNames.h"
#include "analysis/TEvento.h"
#include "analysis/TZazudiAnalysis.h"
#include "log/Traza.h"
#include "study/TZazudiEvent.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiStudy.h"

namespace zazudi::workflow {
namespace {

constexpr double kExtremeEventDurationS = 10.0;

bool holdsEventWithText(study::TZazudiStudy& study, const char* text) {
    for (std::int32_t i = 0; i < study.eventList->getCount(); ++i) {
        // The exact text alone decides: an event with it counts whatever its time or duration.
        if (study.eventList->getEvent(i)->text == text) return true;
    }
    return false;
}

void addExtreme(study::TZazudiStudy& study, const analysis::TZazudiAnalysis& heartRate, const char* key,
                const char* text, bool onlyMissing) {
    // Tested before the result is looked up, so an event already present also keeps the log quiet.
    if (onlyMissing && holdsEventWithText(study, text)) return;
    const auto* extreme = heartRate.findResult<analysis::TEvento>(key);
    if (!extreme || extreme->value <= 0.0) {
        log::Traza::getInstance().print(log::modules::GUI, "Sin %s: no se crea el evento %s", key, text);
        return;
    }
    study::TZazudiEvent* event = study.eventList->addEvent();
    event->time = extreme->time;
    event->duration = kExtremeEventDurationS;
    event->setText(text);
    event->inReport = true;
    // Saved after the fields are filled, so the file receives the finished event. If saving the
    // minimum throws, the maximum is not added.
    study.eventList->save();
}

void addExtremes(study::TZazudiStudy& study, bool onlyMissing) {
    const analysis::TZazudiAnalysis* heartRate = study.getAnalysis(analysis::analysisNames::heartRate);
    if (!heartRate) {
        log::Traza::getInstance().printText(log::modules::GUI,
                                            "Sin análisis HEART_RATE: no se crean los eventos FC Mínima y FC Máxima");
        return;
    }
    addExtreme(study, *heartRate, "MIN_BPM", "FC Mínima", onlyMissing);
    addExtreme(study, *heartRate, "MAX_BPM", "FC Máxima", onlyMissing);
}

} // namespace

void createMinMaxEvent(study::TZazudiStudy& study) { addExtremes(study, false); }

void createMissingMinMaxEvents(study::TZazudiStudy& study) { addExtremes(study, true); }

} // namespace zazudi::workflow
