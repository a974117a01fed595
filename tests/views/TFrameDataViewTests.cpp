/*
 * Checks the report summary tree: how it is built, when an edit rebuilds it, and that after
 * various edits it agrees with the study. Edits reach the frame as notices handled in the event
 * loop, so tests call processEvents() before looking. The parameterised test applies one edit,
 * lets the notice through, recomputes the results, and compares the widget's rows with a summary
 * made afresh from the study. It also holds two sections against each other, since both count the
 * V beats.
 */
#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ReviewStudy.h"
#include "ScriptedModalRunner.h"
#include "WorkflowTestSupport.h"
#include "beats/TBeat.h"
#include "dialogs/ModalRunner.h"
#include "views/ReportDataSummary.h"
#include "views/TFormUserSTMeasure.h"
#include "views/TFrameDataView.h"

namespace zazudi::views {
namespace {

class TFrameDataViewTest : public testing::Test {
protected:
    // The study belongs to review_, which outlives the frame; the destructor still unbinds it
    // before any member goes.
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
    // The last of the eight sections stands for the expansion. The second update below must
    // replace the root, not add another.
    EXPECT_TRUE(root->child(7)->isExpanded());
    frame_.updateView();
    EXPECT_EQ(tree.topLevelItemCount(), 1);
}

TEST_F(TFrameDataViewTest, AnEditRebuildsOnlyAShownSummary) {
    // The frame has not been shown yet. Its update counter is compared with this value, so updates
    // made while binding the study do not matter.
    const int hidden = frame_.updates();
    review_.study.invalidateResults();
    QApplication::processEvents();
    EXPECT_EQ(frame_.updates(), hidden);

    frame_.show();
    review_.study.invalidateResults();
    QApplication::processEvents();
    // Exactly one more: the edit made while hidden is not caught up with separately on top of it.
    EXPECT_EQ(frame_.updates(), hidden + 1);
}

std::vector<std::string> rowsOf(const ReportDataSummary& node) {
    std::vector<std::string> rows{node.text};
    for (const ReportDataSummary& child : node.children) {
        const std::vector<std::string> below = rowsOf(child);
        rows.insert(rows.end(), below.begin(), below.end());
    }
    return rows;
}

// The whole number after the prefix of the first row of the section that begins with it; -1 for none.
int countIn(QTreeWidget& tree, const char* section, const std::string& prefix) {
    // For the section "Latidos - Morfologías" and the prefix "V: ", a row "V: 12" gives 12.
    // std::stoi stops at the first character that is not part of the number, so text after it does
    // no harm, but a matching row must have a number right after the prefix.
    const QTreeWidgetItem* root = tree.topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i) {
        const QTreeWidgetItem* node = root->child(i);
        if (node->text(0).toStdString() != section) continue;
        for (int row = 0; row < node->childCount(); ++row) {
            const std::string text = node->child(row)->text(0).toStdString();
            if (text.starts_with(prefix)) return std::stoi(text.substr(prefix.size()));
        }
    }
    return -1;
}

// A manual ST pass over the first beats, stopped there.
void measureStAgain(test::ReviewStudy& review) {
    TFormUserSTMeasure dialog;
    auto runner = std::make_shared<test::ScriptedModalRunner>();
    // Runs inside execute() in place of the user: start, 200 turns, stop, then on to the end. The
    // prefix of the recording covered is enough to change the ST results.
    runner->answer([&dialog](QDialog&) {
        dialog.btStartClick();
        for (int k = 0; k < 200; ++k) dialog.pass()->turn();
        dialog.btStop->click();
        dialog.runToEnd();
        return dialog.result();
    });
    const dialogs::ScopedModalRunner scope(runner);
    dialog.setStudy(&review.study);
    dialog.execute();
    dialog.setStudy(nullptr);
}

struct SummaryEditCase {
    const char* name;
    // A plain function pointer, so an edit can be a lambda without captures or a function such as
    // measureStAgain; whatever it needs comes from the review.
    void (*edit)(test::ReviewStudy& review);
};

class TFrameDataViewEditTest : public TFrameDataViewTest, public testing::WithParamInterface<SummaryEditCase> {
protected:
    // The tree's rows from top to bottom, parents before children, in the order rowsOf() gives for
    // a summary.
    std::vector<std::string> shownRows() {
        std::vector<std::string> rows;
        for (QTreeWidgetItemIterator it(&frame_.treeDataView()); *it; ++it) rows.push_back((*it)->text(0).toStdString());
        return rows;
    }
};

// The study window's order of events: the edit, its notice (the summary rebuilt over results not
// yet computed again), then the results update that follows every edit. The summary shown at the
// end is the study as it now stands: its V beats are the ventricular total.
TEST_P(TFrameDataViewEditTest, AShownSummaryEndsAsTheStudyStands) {
    frame_.show();
    frame_.updateView();
    GetParam().edit(review_);
    // Lets the rebuild over the outdated results happen before they are computed. Without this
    // round the two notices could merge and the test would miss a summary that stays as the first
    // rebuild left it.
    QApplication::processEvents();
    review_.study.updateResults(nullptr);
    QApplication::processEvents();

    EXPECT_EQ(shownRows(), rowsOf(ReportDataSummary::of(review_.study)));
    const int morphologyV = countIn(frame_.treeDataView(), "Latidos - Morfologías", "V: ");
    // countIn() gives -1 for a missing row, and two missing rows would be equal; this check rules
    // that out.
    EXPECT_GT(morphologyV, 0);
    EXPECT_EQ(morphologyV, countIn(frame_.treeDataView(), "Extrasístoles Ventriculares", "Total: "));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, TFrameDataViewEditTest,
    testing::Values(
        SummaryEditCase{"SubtypeClassRelabelledV",
                        [](test::ReviewStudy& review) { review.study.labelClass(review.subtypeClass, "V"); }},
        SummaryEditCase{"NormalBeatsMovedIntoAVClass",
                        [](test::ReviewStudy& review) {
                            // Takes three beats with consecutive ids from 5000 s on and moves them
                            // together into one new class.
                            const std::int32_t first = review.beatAt(5000.0);
                            const std::vector<std::int32_t> beats{first, first + 1, first + 2};
                            review.study.moveBeatsToNewClass(beats, "V");
                        }},
        SummaryEditCase{"VentricularPairMadeFalse",
                        [](test::ReviewStudy& review) {
                            // Starts 2 s ahead of the pair and steps to the first beat of the
                            // ventricular class; that beat and the next are the pair. The search
                            // relies on the study having such a beat there.
                            std::int32_t first = review.beatAt(test::ReviewStudy::kVPairS - 2.0);
                            while (review.beat(first).classId != review.ventricularClass) ++first;
                            const std::vector<std::int32_t> beats{first, first + 1};
                            review.study.deleteBeats(beats);
                        }},
        SummaryEditCase{"StMeasuredAgain", measureStAgain}),
    [](const testing::TestParamInfo<SummaryEditCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::views
