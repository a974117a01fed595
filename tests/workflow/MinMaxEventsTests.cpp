#include <gtest/gtest.h>

#include "ClusterTestSupport.h"
#include "TestLog.h"
#include "WorkflowTestSupport.h"
#include "study/TZazudiEventList.h"
#include "workflow/MinMaxEvents.h"
#include "workflow/ResultsUpdate.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::workflow {
namespace {

struct ExtremeCase {
    const char* name;
    bool analysed;  // the analyses made and run
    const char* logged;
};

class CreateMinMaxEvent : public testing::TestWithParam<ExtremeCase> {};

// A study without beats or without its heart-rate analysis has no extreme to mark; the extremes of
// a processed recording are marked by the new-study road's whole run (RecorderStudyRoadTests).
TEST_P(CreateMinMaxEvent, MarksNoExtremeWithoutOne) {
    const ExtremeCase& c = GetParam();
    test::WorkflowDatabase db;
    const test::RRLabels rrLabels;
    study::TZazudiStudy& study = db.createStudy(250, 250 * 120, [](int, int) { return 0; });
    const int logged = test::countLogged(c.logged);
    {
        StudyAnalyses analyses(study);
        if (c.analysed) {
            analyses.createAnalyses(db.database());
            test::SilentPanel panel;
            updateStudyResults(study, panel);
        }
        createMinMaxEvent(study);
        createMinMaxEvent(study);
    }
    EXPECT_EQ(study.eventList->getCount(), 0);
    EXPECT_EQ(test::countLogged(c.logged), logged + 2);
    db.database().closeStudy(&study);
}

INSTANTIATE_TEST_SUITE_P(
    Studies, CreateMinMaxEvent,
    testing::Values(
        ExtremeCase{"NoBeats", true, "Sin MIN_BPM: no se crea el evento FC Mínima"},
        ExtremeCase{"NoHeartRateAnalysis", false,
                    "Sin análisis HEART_RATE: no se crean los eventos FC Mínima y FC Máxima"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::workflow
