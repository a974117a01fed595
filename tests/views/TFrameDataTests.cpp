/*
 * Checks the pane that shows one beat as a tree of text rows: which beat it shows, when it refills
 * and whether its rows fit. Choosing a beat fills the tree at once, while an edit of the study
 * refills it later from the event loop, so tests run processEvents() between an edit and the check
 * of its rows. Expected trees come from BeatInformation, flattened in the same order as the
 * widget. The ST test runs a whole measuring dialog through a scripted runner to change the beat
 * on show.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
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
#include "platform/Translator.h"
#include "views/BeatInformation.h"
#include "views/TFormUserSTMeasure.h"
#include "views/TFrameData.h"

namespace zazudi::views {
namespace {

class TFrameDataTest : public testing::Test {
protected:
    // Six regular beats on three channels, with beats 2 and 3 put in a class that the pane shows
    // as V; the other beats stay unclassified, as beat 1 shows below.
    TFrameDataTest() : study_(test::regularBeats(6), 3) {
        study_.makeClass({2, 3}, 1);
        frame_.setStudy(&study_.study);
    }
    ~TFrameDataTest() override { frame_.setStudy(nullptr); }

    // Gives an empty string when there is no beat or no such row, so a wrong tree fails a
    // comparison instead of dereferencing null.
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
    // Still the old row: the refill waits for the event loop, which has not run since the edit.
    EXPECT_EQ(row(0), "Tipo= V");
    QCoreApplication::processEvents();
    EXPECT_EQ(row(0), "Falso latido");
}

// The same id again reads nothing; an id the list lacks leaves the tree empty.
TEST_F(TFrameDataTest, SameIdDoesNothingAndAnUnknownIdShowsNothing) {
    frame_.setBeat(2);
    // No events are processed in this test, so the tree can change only through the calls made
    // here: setBeat() with the id already shown leaves it stale, and updateView() reads the beat
    // again.
    study_.study.deleteBeat(2, false);
    frame_.setBeat(2);
    EXPECT_EQ(row(0), "Tipo= V");
    frame_.updateView();
    EXPECT_EQ(row(0), "Falso latido");
    frame_.setBeat(99);
    EXPECT_EQ(frame_.treeData().topLevelItemCount(), 0);
}

// Lists a node before its children, depth first. QTreeWidgetItemIterator walks the widget in the
// same order, so the two lists can be compared directly.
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
    // The iterator takes a non-const tree; the cast is there for that alone, as the items are only
    // read.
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
    // Stands in for the user while execute() runs: starts the pass, gives it 21 turns for beat 10,
    // stops it and lets it finish. It must be queued before execute().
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
    // Makes sure the pass got as far as the beat shown; otherwise the pane would have nothing new
    // to show and the checks below would say nothing about refilling.
    ASSERT_TRUE(review.beat(kShown).hasMeasure(0, beats::TBeat::StLevel));
    EXPECT_FALSE(review.study.resultsValid);
    QCoreApplication::processEvents();

    // One row for each of the three channels, where there were none before the pass.
    EXPECT_EQ(stRows(), 3);
    EXPECT_EQ(rowsOf(frame.treeData()), rowsOf(BeatInformation::of(review.beat(kShown), review.study.beatClassification)));
    frame.setStudy(nullptr);
}

// At its least width the pane shows a beat with every measure whole in each interface language:
// the tree's own measure of its widest row fits inside its viewport, with no sideways scrolling.
TEST_F(TFrameDataTest, TheLeastWidthShowsEveryRowWhole) {
    // A copy: the measures set on it reach the study through rewrite() below.
    beats::TBeat beat = study_.beat(3);
    for (int channel = 0; channel < 3; ++channel) {
        for (int m : {beats::TBeat::QTime, beats::TBeat::RTime, beats::TBeat::STime}) beat.setMeasure(channel, m, 1.0);
        // Turns millimetres into signal steps, at 10 mm to one unit of the channel's scale. A
        // scale of 0.02 would make a step 0.2 mm, so 5 steps to the millimetre, and -12.3 mm would
        // be stored as -61.5.
        const double stepsPerMm = 1.0 / (study_.signal->getChannel(channel)->getScale() * 10.0);
        beat.setMeasure(channel, beats::TBeat::StLevel, -12.3 * stepsPerMm);
        beat.setMeasure(channel, beats::TBeat::StSlope, 0.0);
        beat.setMeasure(channel, beats::TBeat::QrsAmplitude, 21.3 * stepsPerMm);
        for (int m : {beats::TBeat::QrsDuration, beats::TBeat::PrInterval, beats::TBeat::QtInterval})
            beat.setMeasure(channel, m, 0.123);
    }
    study_.rewrite(beat);
    for (const char* language : {"es", "en", "it", "pt"}) {
        platform::translator().setLanguage(language);
        frame_.setStudy(&study_.study);
        // Another beat first, because choosing the id already shown reads nothing and would leave
        // the rows in the previous language.
        frame_.setBeat(0);
        frame_.setBeat(3);
        frame_.resize(frame_.minimumWidth(), 600);
        frame_.show();
        // The column and viewport widths are settled once the shown pane has been laid out.
        QCoreApplication::processEvents();
        QTreeWidget& tree = frame_.treeData();
        const int content = tree.header()->sectionSize(0);
        // Guards the next check, which an empty or unmeasured column would also pass.
        EXPECT_GT(content, 100) << language;
        EXPECT_LE(content, tree.viewport()->width()) << language;
        EXPECT_FALSE(tree.horizontalScrollBar()->isVisible()) << language;
        frame_.hide();
    }
    // The translator is shared by the whole program, so the language is put back for the tests
    // that follow.
    platform::translator().setLanguage("es");
}

} // namespace
} // namespace zazudi::views
