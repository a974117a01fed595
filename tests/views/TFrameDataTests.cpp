#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>
#include <string>
#include <vector>

#include "EditedStudy.h"
#include "ReviewStudy.h"
#include "ScriptedModalRunner.h"
#include "WorkflowTestSupport.h"
#include "dialogs/ModalRunner.h"
#include "views/BeatInformation.h"
#include "views/TFormUserSTMeasure.h"
#include "views/TFrameData.h"

namespace zazudi::views {
namespace {

class TFrameDataTest : public testing::Test {
protected:
    TFrameDataTest() : study_(test::regularBeats(6), 3) {
        study_.makeClass({2, 3}, 1);
        frame_.setStudy(&study_.study);
    }
    ~TFrameDataTest() override { frame_.setStudy(nullptr); }

    QString row(int index) const {
        const QTreeWidgetItem* root = frame_.treeData().topLevelItem(0);
        return root && root->childCount() > index ? root->child(index)->text(0) : QString();
    }

    test::EditedStudy study_;
    TFrameData frame_;
};

TEST_F(TFrameDataTest, ShowsTheBeatWithItsClassAndChannels) {
    EXPECT_EQ(frame_.treeData().topLevelItemCount(), 0);
    frame_.setBeat(2);
    ASSERT_EQ(frame_.treeData().topLevelItemCount(), 1);
    EXPECT_EQ(frame_.treeData().topLevelItem(0)->text(0), "Latido  [id=2]");
    EXPECT_EQ(row(0), "Tipo= V");
    EXPECT_EQ(frame_.treeData().topLevelItem(0)->childCount(), 4 + 3);
    EXPECT_TRUE(frame_.treeData().topLevelItem(0)->isExpanded());
    frame_.setBeat(1);
    EXPECT_EQ(row(0), "Tipo= No clasificado");
}

// An edit refills the tree once the edit has returned.
TEST_F(TFrameDataTest, AnEditRefillsTheTree) {
    frame_.setBeat(2);
    study_.study.deleteBeat(2, true);
    EXPECT_EQ(row(0), "Tipo= V");
    QCoreApplication::processEvents();
    EXPECT_EQ(row(0), "Falso latido");
}

// The same id again reads nothing; an id the list lacks leaves the tree empty.
TEST_F(TFrameDataTest, SameIdDoesNothingAndAnUnknownIdShowsNothing) {
    frame_.setBeat(2);
    study_.study.deleteBeat(2, false);
    frame_.setBeat(2);
    EXPECT_EQ(row(0), "Tipo= V");
    frame_.updateView();
    EXPECT_EQ(row(0), "Falso latido");
    frame_.setBeat(99);
    EXPECT_EQ(frame_.treeData().topLevelItemCount(), 0);
}

std::vector<std::string> rowsOf(const BeatInformation& node) {
    std::vector<std::string> rows{node.text};
    for (const BeatInformation& child : node.children) {
        const std::vector<std::string> below = rowsOf(child);
        rows.insert(rows.end(), below.begin(), below.end());
    }
    return rows;
}

std::vector<std::string> rowsOf(const QTreeWidget& tree) {
    std::vector<std::string> rows;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) rows.push_back((*it)->text(0).toStdString());
    return rows;
}

// The manual ST pass rewrites the measures of the beat shown: the pane shows them once the dialog
// has closed, without another beat being chosen. The spike beats carry no ST level before it.
TEST(TFrameDataStPass, TheBeatShownGetsItsNewStLevel) {
    test::WorkflowDatabase db;  // an isolated registry for the dialog's preferences
    test::ReviewStudy review(db.database());
    TFrameData frame;
    frame.setStudy(&review.study);
    constexpr std::int32_t kShown = 10;
    frame.setBeat(kShown);
    const auto stRows = [&frame] {
        int count = 0;
        for (const std::string& row : rowsOf(frame.treeData())) count += row.starts_with("Desnivel ST=") ? 1 : 0;
        return count;
    };
    ASSERT_EQ(stRows(), 0);

    TFormUserSTMeasure dialog;
    auto runner = std::make_shared<test::ScriptedModalRunner>();
    runner->answer([&dialog](QDialog&) {
        dialog.btStartClick();
        for (int k = 0; k <= 2 * kShown; ++k) dialog.pass()->turn();
        dialog.btStop->click();
        dialog.runToEnd();
        return dialog.result();
    });
    {
        const dialogs::ScopedModalRunner scope(runner);
        dialog.setStudy(&review.study);
        dialog.execute();
        dialog.setStudy(nullptr);
    }
    ASSERT_TRUE(review.beat(kShown).hasMeasure(0, beats::TBeat::StLevel));
    EXPECT_FALSE(review.study.resultsValid);
    QCoreApplication::processEvents();

    EXPECT_EQ(stRows(), 3);
    EXPECT_EQ(rowsOf(frame.treeData()), rowsOf(BeatInformation::of(review.beat(kShown), review.study.beatClassification)));
    frame.setStudy(nullptr);
}

} // namespace
} // namespace zazudi::views
