/*
 * Turns a processed study into a few lines of text. The beat and class figures are counted from
 * the study's beat list and classification, which must both be set, while the rest are looked up
 * by analysis name and result key and so must have been computed beforehand. A lookup that finds
 * nothing yields 0, so an absent result and a true zero print alike.
 */
#include "StudySummary.h"

#include <array>

#include "analysis/AnalysisNames.h"
#include "analysis/TEvento.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"
#include "beats/BasicTypeLabels.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "platform/Numbers.h"
#include "study/TZazudiStudy.h"

namespace zazudi::tools {
namespace {

namespace names = analysis::analysisNames;

// The value of a result of an analysis, or nothing when the study lacks either.
template <typename Result>
const Result* resultOf(const study::TZazudiStudy& study, const char* analysis, const char* key) {
    const analysis::TZazudiAnalysis* found = study.getAnalysis(analysis);
    return found ? found->findResult<Result>(key) : nullptr;
}

double valueOf(const study::TZazudiStudy& study, const char* analysis, const char* key) {
    const auto* value = resultOf<analysis::TValue>(study, analysis, key);
    return value ? value->value : 0.0;
}

double eventValueOf(const study::TZazudiStudy& study, const char* key) {
    // Events are searched in the heart rate analysis alone, so the key must name one of its
    // events.
    const auto* event = resultOf<analysis::TEvento>(study, names::heartRate, key);
    return event ? event->value : 0.0;
}

} // namespace

std::string summarizeStudy(study::TZazudiStudy& study) {
    std::array<int, beats::BasicTypeLabels::typeCount> classes{};
    std::array<int, beats::BasicTypeLabels::typeCount> classBeats{};
    int classified = 0;
    for (beats::TBeatClass* beatClass = study.beatClassification->getFirstClass(); beatClass;
         beatClass = study.beatClassification->getNextClass()) {
        const int type = beatClass->getBasicType();
        // Added before the type is checked: a class whose type is out of range still counts in
        // this total but is in no type's figures, so the beats listed by type can sum to less than
        // the number in classes.
        classified += beatClass->getBeatCount();
        if (type < 0 || type >= beats::BasicTypeLabels::typeCount) continue;
        ++classes[static_cast<std::size_t>(type)];
        classBeats[static_cast<std::size_t>(type)] += beatClass->getBeatCount();
    }
    std::string text = platform::formatC("beats: %d (%.0f analysed, %d in classes)\nclasses:", study.beatList->getCount(),
                                         valueOf(study, names::heartRate, "TOTAL_BEAT_COUNT"), classified);
    for (int type = 0; type < beats::BasicTypeLabels::typeCount; ++type) {
        const auto index = static_cast<std::size_t>(type);
        // Types without a class are left out. Two classes of one type with 100 and 20 beats print
        // as its label, then "2 (120 beats)".
        if (classes[index] == 0) continue;
        text += platform::formatC(" %s %d (%d beats)", beats::BasicTypeLabels::shared().label(type), classes[index],
                                  classBeats[index]);
    }
    text += platform::formatC("\nheart rate: min %.0f, average %.1f, max %.0f bpm\n", eventValueOf(study, "MIN_BPM"),
                              valueOf(study, names::heartRate, "AVG_BPM"), eventValueOf(study, "MAX_BPM"));
    text += platform::formatC("PVC: %.0f, PSVC: %.0f, pauses: %.0f\n", valueOf(study, names::pvc, "TOTAL_COUNT"),
                              valueOf(study, names::psvc, "TOTAL_COUNT"), valueOf(study, names::pause, "PAUSE_COUNT"));
    return text;
}

} // namespace zazudi::tools
