/*
 * Drives the arrhythmia view through a prepared study: a tree of categories with their counts, the
 * event list of the chosen category, its sorting, and deletion. The tests change events or beats
 * in the study, have the view refreshed by updateTree or updateResults, and read captions, rows,
 * the reported span and the signals back. A parameterised suite at the end runs one deletion
 * scenario over six categories, whose events it first makes by editing beats.
 */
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
#include "beats/TBeat.h"
#include "study/TXmlFileZazudiEditedResults.h"
#include "views/ArrhythmiaCategories.h"
#include "views/TFrameArrhythmia.h"

namespace zazudi::views {
namespace {

// Positions in the tree counted from the top, groups included, the first group being 0. They are
// not category codes: the bigeminies at node 4 answer to code 3, and bradycardia is node 11 but
// code 9.
constexpr int kPairsNode = 1;
constexpr int kRunsNode = 3;
constexpr int kBigeminyNode = 4;
constexpr int kPausesNode = 10;
constexpr int kBradycardiaNode = 11;
constexpr int kTachycardiaNode = 12;
constexpr int kBradycardiaCode = 9;

// The arrhythmia view bound to the review study, never shown.
class TFrameArrhythmiaTest : public testing::Test {
protected:
    TFrameArrhythmiaTest() : review_(db_.database()) { frame_.setStudy(&review_.study); }
    // The view lets go of the study while both still exist; the members are destroyed only after
    // this body.
    ~TFrameArrhythmiaTest() override { frame_.setStudy(nullptr); }

    // A reference into the study's own results, so a test can plant events with no beats behind
    // them. The view is not told of such a change and has to be refreshed by hand.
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
    // Walks the tree depth first, parents before children, for node steps. The node must exist:
    // past the last item the iterator yields null, which is dereferenced here.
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
    EXPECT_EQ(caption(kPairsNode), "Pares ventriculares  (1 evento)");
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
    // The order is shortest first, so the 90 s episode moves from the top to the bottom. It starts
    // at 100 s and its row begins with the clock time 21:16:40, which puts the start of the
    // recording at 21:15:00.
    EXPECT_EQ(rows().back().substr(0, 8), "21:16:40");
    frame_.updateTree();
    EXPECT_EQ(rows().back().substr(0, 8), "21:16:40");
    EXPECT_TRUE(frame_.actionSortByDuration().isChecked());
    EXPECT_FALSE(frame_.actionSortByTime().isChecked());
}

// Rows count from 0. Without the episodes at 300 and 600 s the list holds 100, 200, 400, 500, 700
// and 800 s, so the former row 6, at 700 s, is now row 4: the event after the last one deleted.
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

// Invalidating the results does not recount them, so the caption may lag behind the beats until
// the results are updated.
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

// The first of count normal beats in a row from the time on.
std::int32_t normalBeatsFrom(test::ReviewStudy& review, double timeS, int count) {
    std::int32_t first = review.beatAt(timeS);
    // A beat of another class moves first past it, and the loop's limit moves along. With count 3
    // from beat 10 and beat 11 not normal, first becomes 12 and beats 12, 13 and 14 are checked.
    // Nothing here stops at the end of the recording, so the caller must pick a time where such a
    // row follows.
    for (std::int32_t id = first; id < first + count;) {
        if (review.beat(id).classId == review.normalClass) {
            ++id;
        } else {
            first = ++id;
        }
    }
    return first;
}

void toVentricular(test::ReviewStudy& review, std::vector<std::int32_t> beats) {
    review.study.moveBeatsToNewClass(beats, "V");
}

// Changes the stored rate of consecutive beats, the first being the one at fromS. Each beat is
// edited as a copy, so the new rate reaches the study only through rewrite.
void setRate(test::ReviewStudy& review, double fromS, int beats, double bpm) {
    for (std::int32_t id = review.beatAt(fromS); beats-- > 0; ++id) {
        beats::TBeat beat = review.beat(id);
        beat.setValue(beats::TBeat::HeartRate, bpm);
        review.rewrite(beat);
    }
}

// The review study's beats all beat at 75 a minute by their stored rate: two episodes of 16 s at
// another rate.
void twoEpisodes(test::ReviewStudy& review, double bpm) {
    setRate(review, 5000.0, 20, bpm);
    setRate(review, 6000.0, 20, bpm);
}

struct KeptRowCase {
    const char* name;
    int node;
    // Events of the category late in the recording, where the review study has only normal beats,
    // so that it holds two at least.
    void (*addEvents)(test::ReviewStudy& review);
};

// The review study with its edited results in a file, as the study window has it, so that deleted
// bradycardias and tachycardias stay deleted.
class KeptRowTest : public TFrameArrhythmiaTest, public testing::WithParamInterface<KeptRowCase> {
protected:
    KeptRowTest() : edited_(review_.folder / "00000001.results", true) { review_.study.editedResults = &edited_; }
    // edited_ is destroyed before the base class, whose destructor still uses the study, so the
    // study's pointer to it is cleared first.
    ~KeptRowTest() override { review_.study.editedResults = nullptr; }

    study::TXmlFileZazudiEditedResults edited_;
};

// Every deletion is followed by the results update the study window runs after each edit: the row
// chosen after the deletion is still the selected one, nothing moves the strip, and the command
// stays at hand for the next event.
TEST_P(KeptRowTest, DeletingTheFirstEventKeepsTheNextSelectedThroughTheResultsUpdate) {
    GetParam().addEvents(review_);
    review_.study.updateResults(nullptr);
    frame_.selectNode(GetParam().node);
    const int rowsBefore = list().count();
    // One row has to remain after the deletion, or there would be no next event to keep selected.
    ASSERT_GE(rowsBefore, 2);
    list().setCurrentRow(0);
    frame_.actionDelete().trigger();
    ASSERT_EQ(list().currentRow(), 0);
    const std::string kept = list().item(0)->text().toStdString();
    // Created after the deletion, so that only signals sent during the update are counted.
    QSignalSpy reported(&frame_, &TFrameArrhythmia::selectEvent);

    review_.study.updateResults(nullptr);

    EXPECT_EQ(list().count(), rowsBefore - 1);
    EXPECT_EQ(list().currentRow(), 0);
    ASSERT_EQ(list().selectedItems().size(), 1);
    EXPECT_EQ(list().selectedItems().front()->text().toStdString(), kept);
    EXPECT_TRUE(frame_.actionDelete().isEnabled());
    EXPECT_EQ(reported.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Categories, KeptRowTest,
    testing::Values(
        KeptRowCase{"VentricularPairs", kPairsNode,
                    [](test::ReviewStudy& review) {
                        // Two of the three normal beats turn ventricular; the third stays normal
                        // and closes the pair, which must not grow into a run.
                        const std::int32_t first = normalBeatsFrom(review, 5000.0, 3);
                        toVentricular(review, {first, first + 1});
                    }},
        KeptRowCase{"VentricularRuns", kRunsNode,
                    [](test::ReviewStudy& review) {
                        const std::int32_t first = normalBeatsFrom(review, 5000.0, 6);
                        toVentricular(review, {first, first + 1, first + 2, first + 3, first + 4});
                    }},
        KeptRowCase{"Bigeminies", kBigeminyNode,
                    [](test::ReviewStudy& review) {
                        const std::int32_t first = normalBeatsFrom(review, 5000.0, 22);
                        std::vector<std::int32_t> beats;
                        // k takes 1, 3 ... 19, so ten ventricular beats alternate with normal
                        // ones. The beats at first + 20 and first + 21 both stay normal, which
                        // ends the alternation.
                        for (int k = 1; k < 21; k += 2) beats.push_back(first + k);
                        toVentricular(review, beats);
                    }},
        KeptRowCase{"Pauses", kPausesNode,
                    [](test::ReviewStudy& review) {
                        // The inner two of four beats are deleted. At 75 a minute beats are 0.8 s
                        // apart, so the outer two end up 3 x 0.8 = 2.4 s from each other.
                        const std::int32_t first = normalBeatsFrom(review, 5000.0, 4);
                        const std::vector<std::int32_t> beats{first + 1, first + 2};
                        review.study.deleteBeats(beats);
                    }},
        KeptRowCase{"Bradycardias", kBradycardiaNode, [](test::ReviewStudy& review) { twoEpisodes(review, 45.0); }},
        KeptRowCase{"Tachycardias", kTachycardiaNode, [](test::ReviewStudy& review) { twoEpisodes(review, 150.0); }}),
    [](const testing::TestParamInfo<KeptRowCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::views
