#include <QApplication>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "ReviewStudy.h"
#include "WorkflowTestSupport.h"
#include "views/TFrameDataView.h"

namespace zazudi::views {
namespace {

class TFrameDataViewTest : public testing::Test {
protected:
    TFrameDataViewTest() : review_(db_.database()) { frame_.setStudy(&review_.study); }
    ~TFrameDataViewTest() override { frame_.setStudy(nullptr); }

    test::WorkflowDatabase db_;
    test::ReviewStudy review_;
    TFrameDataView frame_;
};

TEST_F(TFrameDataViewTest, RebuildsTheWholeTreeExpandedUnderItsRoot) {
    frame_.updateView();
    QTreeWidget& tree = frame_.treeDataView();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0).toStdString(), "Datos del informe");
    EXPECT_EQ(root->childCount(), 8);
    EXPECT_TRUE(root->child(7)->isExpanded());
    frame_.updateView();
    EXPECT_EQ(tree.topLevelItemCount(), 1);
}

TEST_F(TFrameDataViewTest, AnEditRebuildsOnlyAShownSummary) {
    const int hidden = frame_.updates();
    review_.study.invalidateResults();
    QApplication::processEvents();
    EXPECT_EQ(frame_.updates(), hidden);

    frame_.show();
    review_.study.invalidateResults();
    QApplication::processEvents();
    EXPECT_EQ(frame_.updates(), hidden + 1);
}

} // namespace
} // namespace zazudi::views
