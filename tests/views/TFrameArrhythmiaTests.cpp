#include <QAction>
#include <QListWidget>
#include <QSignalSpy>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ReviewStudy.h"
#include "WorkflowTestSupport.h"
#include "analysis/TEventList.h"
#include "views/ArrhythmiaCategories.h"
#include "views/TFrameArrhythmia.h"

namespace zazudi::views {
namespace {

constexpr int kPairsNode = 1;
constexpr int kBigeminyNode = 4;
constexpr int kBradycardiaNode = 11;
constexpr int kBradycardiaCode = 9;

// The arrhythmia view bound to the review study, never shown.
class TFrameArrhythmiaTest : public testing::Test {
protected:
    TFrameArrhythmiaTest() : review_(db_.database()) { frame_.setStudy(&review_.study); }
    ~TFrameArrhythmiaTest() override { frame_.setStudy(nullptr); }

    std::vector<analysis::TEvento>& bradycardias() {
        return ArrhythmiaCategories::eventsOf(review_.study, *ArrhythmiaCategories::find(kBradycardiaCode))->events;
    }
    // Eight bradycardia episodes at 100, 200 ... 800 s, lasting 10, 20 ... 80 s.
    void eightBradycardias() {
        bradycardias().clear();
        for (int i = 0; i < 8; ++i) {
            analysis::TEvento event;
            event.set(100.0 * (i + 1), 10.0 * (i + 1), 45.0);
            bradycardias().push_back(event);
        }
        frame_.updateTree();
        frame_.selectNode(kBradycardiaNode);
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> texts;
        for (int row = 0; row < list().count(); ++row) texts.push_back(list().item(row)->text().toStdString());
        return texts;
    }
    QListWidget& list() const { return frame_.listArrhythmia(); }
    std::string caption(int node) const {
        QTreeWidgetItemIterator it(&frame_.treeArrhythmia());
        for (int i = 0; i < node; ++i) ++it;
        return (*it)->text(0).toStdString();
    }

    test::WorkflowDatabase db_;
    test::ReviewStudy review_;
    TFrameArrhythmia frame_;
};

TEST_F(TFrameArrhythmiaTest, OpensOnTheVentricularGroupWithNoRowsAndDeletingOff) {
    EXPECT_EQ(frame_.selectedCode(), ArrhythmiaCategories::kGroupCode);
    EXPECT_EQ(caption(0), "Eventos ventriculares");
    EXPECT_EQ(caption(kPairsNode), "Pares ventriculares  (1 eventos)");
    EXPECT_EQ(list().count(), 0);
    EXPECT_FALSE(frame_.actionDelete().isEnabled());
    EXPECT_TRUE(frame_.actionSortByTime().isChecked());
}

TEST_F(TFrameArrhythmiaTest, SelectedCategoryAndItsRowsSurviveAResultsUpdate) {
    frame_.selectNode(kBigeminyNode);
    const std::vector<std::string> before = rows();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_NE(before[0].find("min.)"), std::string::npos);

    review_.study.updateResults(nullptr);

    EXPECT_EQ(frame_.selectedCode(), 3);
    EXPECT_EQ(rows(), before);
}

TEST_F(TFrameArrhythmiaTest, FocusedRowReportsItsEventSpan) {
    eightBradycardias();
    QSignalSpy reported(&frame_, &TFrameArrhythmia::selectEvent);
    list().setCurrentRow(2);
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(frame_.eventStart(), 300.0);
    EXPECT_EQ(frame_.eventEnd(), 330.0);
}

TEST_F(TFrameArrhythmiaTest, SortByDurationReordersAndOutlivesARefill) {
    eightBradycardias();
    bradycardias()[0].duration = 90.0;  // the first episode becomes the longest
    frame_.sortByDuration();
    EXPECT_EQ(rows().back().substr(0, 8), "21:16:40");
    frame_.updateTree();
    EXPECT_EQ(rows().back().substr(0, 8), "21:16:40");
    EXPECT_TRUE(frame_.actionSortByDuration().isChecked());
    EXPECT_FALSE(frame_.actionSortByTime().isChecked());
}

TEST_F(TFrameArrhythmiaTest, DeletingRowsTwoAndFiveOfEightSelectsAndReportsTheFormerSixth) {
    eightBradycardias();
    list().item(2)->setSelected(true);
    list().item(5)->setSelected(true);
    ASSERT_TRUE(frame_.actionDelete().isEnabled());
    QSignalSpy reported(&frame_, &TFrameArrhythmia::selectEvent);

    frame_.actionDelete().trigger();

    EXPECT_EQ(list().count(), 6);
    EXPECT_EQ(list().currentRow(), 4);
    ASSERT_EQ(list().selectedItems().size(), 1);
    EXPECT_EQ(list().row(list().selectedItems().front()), 4);
    EXPECT_EQ(reported.count(), 1);
    EXPECT_EQ(frame_.eventStart(), 700.0);
    EXPECT_EQ(caption(kBradycardiaNode), "Bradicardia < 60 bpm  (6 eventos)");
}

TEST_F(TFrameArrhythmiaTest, DeletingEveryRowLeavesNoneSelectedAndTheNoEventsCaption) {
    frame_.selectNode(kPairsNode);
    list().selectAll();
    frame_.deleteEvents();
    EXPECT_EQ(list().count(), 0);
    EXPECT_FALSE(frame_.actionDelete().isEnabled());
    EXPECT_EQ(caption(kPairsNode), "Pares ventriculares  (no se registraron eventos)");
}

TEST_F(TFrameArrhythmiaTest, BeatEditsAloneLeaveTheCountsAsTheyAre) {
    const std::string before = caption(kPairsNode);
    review_.study.invalidateResults();
    EXPECT_EQ(caption(kPairsNode), before);
}

TEST_F(TFrameArrhythmiaTest, WithoutStudyTheViewIsEmpty) {
    frame_.setStudy(nullptr);
    EXPECT_EQ(frame_.treeArrhythmia().topLevelItemCount(), 0);
    EXPECT_EQ(list().count(), 0);
    frame_.deleteEvents();
    EXPECT_FALSE(frame_.actionDelete().isEnabled());
}

} // namespace
} // namespace zazudi::views
