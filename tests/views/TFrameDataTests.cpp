#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTreeWidget>

#include "EditedStudy.h"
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

} // namespace
} // namespace zazudi::views
