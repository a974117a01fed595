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

void addExtreme(study::TZazudiStudy& study, const analysis::TZazudiAnalysis& heartRate, const char* key,
                const char* text) {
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
    study.eventList->save();
}

} // namespace

void createMinMaxEvent(study::TZazudiStudy& study) {
    const analysis::TZazudiAnalysis* heartRate = study.getAnalysis(analysis::analysisNames::heartRate);
    if (!heartRate) {
        log::Traza::getInstance().printText(log::modules::GUI,
                                            "Sin análisis HEART_RATE: no se crean los eventos FC Mínima y FC Máxima");
        return;
    }
    addExtreme(study, *heartRate, "MIN_BPM", "FC Mínima");
    addExtreme(study, *heartRate, "MAX_BPM", "FC Máxima");
}

} // namespace zazudi::workflow
