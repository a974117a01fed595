/*
 * Makes the fixed set of analyses for a study and keeps them alive while the study lists them by
 * name. Ownership is split: owned_ holds the analyses, and study_.analyses holds plain pointers to
 * the same objects. Each analysis enters through add, which fills both sides, and leaves through
 * deleteAnalysis or the destructor, which clear both. createAnalyses looks up the parameters in
 * the study and the database, one group at a time, and hands them to the constructors.
 */
#include "workflow/StudyAnalyses.h"

#include <algorithm>

#include "analysis/AnalysisNames.h"
#include "analysis/TAbnormalBeatAnalysis.h"
#include "analysis/TArrhythmiaAnalysis.h"
#include "analysis/TBigeminyAnalysis.h"
#include "analysis/THRVAnalysis.h"
#include "analysis/THeartRateAnalysis.h"
#include "analysis/TPRAnalysis.h"
#include "analysis/TPauseAnalysis.h"
#include "analysis/TQTAnalysis.h"
#include "analysis/TSTAnalysis.h"
#include "analysis/TTrigeminyAnalysis.h"
#include "analysis/TZazudiAnalysis.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiStudy.h"
#include "workflow/AnalysisParameters.h"

namespace zazudi::workflow {

namespace names = analysis::analysisNames;
namespace parameters = analysisParameters;

// Only binds the reference, so the study must outlive this object; its list stays untouched until
// createAnalyses runs.
StudyAnalyses::StudyAnalyses(study::TZazudiStudy& study) : study_(study) {}

// The body runs before owned_ is destroyed, so the study's pointers go while the analyses still
// exist. Comparing the pointers spares an entry of the same name that refers to some other
// analysis.
StudyAnalyses::~StudyAnalyses() {
    for (const auto& [name, analysis] : owned_) {
        const auto found = study_.analyses.find(name);
        if (found != study_.analyses.end() && found->second == analysis.get()) study_.analyses.erase(found);
    }
}

bool StudyAnalyses::deleteAnalysis(std::string_view name) {
    const auto owned = std::find_if(owned_.begin(), owned_.end(), [name](const auto& entry) { return entry.first == name; });
    if (owned == owned_.end()) return false;
    const auto found = study_.analyses.find(name);
    if (found != study_.analyses.end() && found->second == owned->second.get()) study_.analyses.erase(found);
    // Frees the analysis, so it must follow the removal from the study, which would otherwise keep
    // a dangling pointer.
    owned_.erase(owned);
    return true;
}

// Registration comes first because it throws on a name already taken: the unique_ptr then frees
// the new analysis and owned_ gains no entry for it.
void StudyAnalyses::add(const char* name, std::unique_ptr<analysis::TZazudiAnalysis> analysis, int hourCount) {
    study_.addAnalysis(name, analysis.get());
    owned_.emplace_back(name, std::move(analysis));
    study_.getAnalysis(name)->setHourCount(hourCount);
}

// Each analysis's parameters are resolved just before it is made, in the order of its arguments
// but for the heart-rate limits (tachycardia first): a failure reports the first one.
void StudyAnalyses::createAnalyses(const database::TZazudiDatabase& database) {
    const int hours = study_.getHourCount();
    add(names::heartRate, std::make_unique<analysis::THeartRateAnalysis>(), hours);
    add(names::pvc, std::make_unique<analysis::TAbnormalBeatAnalysis>(analysis::basicTypes::V), hours);
    add(names::psvc, std::make_unique<analysis::TAbnormalBeatAnalysis>(analysis::basicTypes::S), hours);
    // Separate locals fix the order of the lookups, since C++ does not fix the order in which
    // function arguments are evaluated. If a lookup throws here, the three analyses above stay
    // registered.
    const double depression = parameters::number(study_, database, "ST/depressionLimit");
    const double elevation = parameters::number(study_, database, "ST/elevationLimit");
    add(names::st, std::make_unique<analysis::TSTAnalysis>(depression, elevation), hours);
    add(names::bigeminy, std::make_unique<analysis::TBigeminyAnalysis>(), hours);
    add(names::trigeminy, std::make_unique<analysis::TTrigeminyAnalysis>(), hours);
    const double pauseInterval = parameters::number(study_, database, "arrhythmia/pauseInterval");
    add(names::pause, std::make_unique<analysis::TPauseAnalysis>(pauseInterval), hours);
    const int tachycardia = parameters::wholeNumber(study_, database, "arrhythmia/tachycardiaBPMLimit");
    const int bradycardia = parameters::wholeNumber(study_, database, "arrhythmia/bradycardiaBPMLimit");
    // Both limits are plain ints, so swapping them would still compile: the constructor takes
    // bradycardia first, although tachycardia is looked up first.
    auto arrhythmia = std::make_unique<analysis::TArrhythmiaAnalysis>(bradycardia, tachycardia);
    // The study outlives its analyses; its store is read at every run, so a deletion made meanwhile
    // is honoured by the next one.
    arrhythmia->setDeletedEpisodes([&study = study_](std::string_view eventsKey) {
        // The null test belongs inside the lambda, because editedResults may be set or cleared
        // between runs; without it there are simply no deleted stretches.
        return study.editedResults == nullptr
                   ? std::vector<analysis::EventStretch>{}
                   : study.editedResults->getDeletedEvents(std::string(names::arrhythmia) + "/" + std::string(eventsKey));
    });
    add(names::arrhythmia, std::move(arrhythmia), hours);
    add(names::pr, std::make_unique<analysis::TPRAnalysis>(), hours);
    // One start serves the four conversions below, so the awake and asleep limits are all counted
    // from the same origin.
    const int start = parameters::recordingStartSecondOfDay(study_);
    const double awakeStart = parameters::secondsFromRecordingStart(
        study_, database, "HRV/awakeStartTime", start, "Error (1) al calcular fecha HRV/awakeStartTime");
    const double awakeEnd = parameters::secondsFromRecordingStart(
        study_, database, "HRV/awakeEndTime", start, "Error (2) al calcular fecha HRV/awakeEndTime");
    const double asleepStart = parameters::secondsFromRecordingStart(
        study_, database, "HRV/asleepStartTime", start, "Error (2) al calcular fecha HRV/asleepStartTime");
    const double asleepEnd = parameters::secondsFromRecordingStart(
        study_, database, "HRV/asleepEndTime", start, "Error (2) al calcular fecha HRV/asleepEndTime");
    add(names::hrv, std::make_unique<analysis::THRVAnalysis>(awakeStart, awakeEnd, asleepStart, asleepEnd), hours);
    add(names::qt, std::make_unique<analysis::TQTAnalysis>(), hours);
}

} // namespace zazudi::workflow
