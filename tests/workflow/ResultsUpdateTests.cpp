/*
 * Checks that an update of a study's results drives its progress panel in the right order, also
 * when an analysis fails. A recording panel turns each command into a line of text, and the tests
 * compare the whole list, so a missing, extra or misplaced call fails.
 */
#include <gtest/gtest.h>

#include "WorkflowTestSupport.h"
#include "analysis/TZazudiAnalysis.h"
#include "platform/ZazudiError.h"
#include "workflow/IAnalysisProgressPanel.h"
#include "workflow/ResultsUpdate.h"
#include "workflow/TAnalysisProgress.h"

namespace zazudi::workflow {
namespace {

// The panel as a list of what was done to it.
class RecordedPanel : public IAnalysisProgressPanel {
public:
    void setRange(int minimum, int maximum) override {
        calls.push_back("range " + std::to_string(minimum) + ".." + std::to_string(maximum));
        maximum_ = maximum;
    }
    void setPosition(int position) override { calls.push_back("position " + std::to_string(position)); }
    // Not recorded, so the list holds commands only.
    int getMaximum() const override { return maximum_; }
    void showPanel() override { calls.push_back("show"); }
    void hidePanel() override { calls.push_back("hide"); }

    std::vector<std::string> calls;

private:
    int maximum_ = 100;
};

using Calls = std::vector<std::string>;

TEST(TAnalysisProgress, MovesInThousandsAndNeverPastTheMaximum) {
    RecordedPanel bar;
    TAnalysisProgress progress(bar);
    progress.begin(2500);
    progress.progress(1000);
    progress.progress(2000);
    // 3000 lies past 2500 and moves nothing: the bar stays at 2000.
    progress.progress(3000);
    progress.end();
    EXPECT_EQ(bar.calls, (Calls{"range 0..2500", "position 0", "position 1000", "position 2000"}));
}

TEST(TAnalysisProgress, NegativeTotalGivesAnEmptyBar) {
    RecordedPanel bar;
    TAnalysisProgress progress(bar);
    progress.begin(-3);
    EXPECT_EQ(bar.calls, (Calls{"range 0..0", "position 0"}));
}

class FailingAnalysis : public analysis::TZazudiAnalysis {
public:
    // Fails before any range is set, so the panel sees only show and hide.
    void beginAnalysis() override { throw platform::ZazudiError("análisis fallido"); }
    void analyzeBeat(const beats::TBeat&) override {}
    void endAnalysis() override {}
};

class ResultsUpdateTest : public testing::Test {
protected:
    test::WorkflowDatabase db_;
    // Needs db_ initialised before it. With no frames the expected range is 0..0.
    study::TZazudiStudy& study_ = db_.createStudy(250, 0, [](int, int) -> signed char { return 0; });
    RecordedPanel panel_;
};

TEST_F(ResultsUpdateTest, ShowsThePanelAroundTheRun) {
    // Lowered first, so that finding it raised is the update's doing.
    study_.resultsValid = false;
    updateStudyResults(study_, panel_);
    EXPECT_EQ(panel_.calls, (Calls{"show", "range 0..0", "position 0", "hide"}));
    EXPECT_TRUE(study_.resultsValid);
}

TEST_F(ResultsUpdateTest, FailureHidesThePanelAndKeepsTheResultsFlag) {
    FailingAnalysis failing;
    study_.addAnalysis("HEART_RATE", &failing);
    study_.resultsValid = false;
    EXPECT_THROW(updateStudyResults(study_, panel_), platform::ZazudiError);
    EXPECT_EQ(panel_.calls, (Calls{"show", "hide"}));
    EXPECT_FALSE(study_.resultsValid);
    // The study outlives this local analysis, so its pointer is dropped before the test ends.
    study_.analyses.clear();
}

} // namespace
} // namespace zazudi::workflow
