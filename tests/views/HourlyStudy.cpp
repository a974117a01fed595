/*
 * Builds the study that the hourly table tests work on: eight analyses begun for a given number of
 * hours but fed no beats, and an edited results file in a temporary folder. The study keeps plain
 * pointers to objects owned here, so the destructor has to detach them. Tests write computed
 * values through set and setChannel and overrides through edited, then compare with savedResults.
 */
#include "HourlyStudy.h"

#include <string>

#include "analysis/AnalysisNames.h"
#include "analysis/ChannelSeries.h"
#include "analysis/TAbnormalBeatAnalysis.h"
#include "analysis/TArrhythmiaAnalysis.h"
#include "analysis/TBigeminyAnalysis.h"
#include "analysis/THeartRateAnalysis.h"
#include "analysis/TPauseAnalysis.h"
#include "analysis/TSTAnalysis.h"
#include "analysis/TTrend.h"
#include "analysis/TTrigeminyAnalysis.h"

namespace zazudi::test {

namespace names = analysis::analysisNames;

HourlyStudy::HourlyStudy(int hours, const char* recordingStart) : resultsFile(folder / "00000001.results") {
    edited = std::make_unique<study::TXmlFileZazudiEditedResults>(resultsFile, true);
    study.studyID = 1;
    study.recordingDateTime = recordingStart;
    study.editedResults = edited.get();
    // The study gets the raw pointer before ownership moves into the vector. The analysis itself
    // stays at its address when the vector grows, so that pointer remains valid.
    const auto add = [&](const char* name, std::unique_ptr<analysis::TZazudiAnalysis> made) {
        made->setHourCount(hours);
        made->beginAnalysis();
        study.addAnalysis(name, made.get());
        analyses.push_back(std::move(made));
    };
    add(names::heartRate, std::make_unique<analysis::THeartRateAnalysis>());
    add(names::pvc, std::make_unique<analysis::TAbnormalBeatAnalysis>(analysis::basicTypes::V));
    add(names::psvc, std::make_unique<analysis::TAbnormalBeatAnalysis>(analysis::basicTypes::S));
    add(names::bigeminy, std::make_unique<analysis::TBigeminyAnalysis>());
    add(names::trigeminy, std::make_unique<analysis::TTrigeminyAnalysis>());
    add(names::arrhythmia, std::make_unique<analysis::TArrhythmiaAnalysis>(40, 120));
    add(names::pause, std::make_unique<analysis::TPauseAnalysis>(2.5));
    add(names::st, std::make_unique<analysis::TSTAnalysis>(-0.1, 0.1));
}

// Takes the borrowed pointers out first, so the study's own destruction finds none of the objects
// owned here.
HourlyStudy::~HourlyStudy() {
    study.analyses.clear();
    study.editedResults = nullptr;
}

// The key has no analysis prefix here, unlike the "HEART_RATE/..." names of the overrides, and it
// must name a TTrend of that analysis.
void HourlyStudy::set(std::string_view analysisName, std::string_view key, int hour, double value) {
    study.getAnalysis(analysisName)->findResult<analysis::TTrend>(std::string(key))->setY(hour, value);
}

void HourlyStudy::setChannel(std::string_view analysisName, std::string_view key, int channel, int hour, double value) {
    const analysis::TResult* result = study.getAnalysis(analysisName)->results.at(std::string(key));
    // The series belongs to the analysis, which the test may change at will.
    const_cast<analysis::TTrend*>(analysis::channelSeries(result, channel))->setY(hour, value);
}

// Reads the file anew, so changes in edited show up here only once they were saved.
std::unique_ptr<study::TXmlFileZazudiEditedResults> HourlyStudy::savedResults() const {
    return std::make_unique<study::TXmlFileZazudiEditedResults>(resultsFile, false);
}

} // namespace zazudi::test
