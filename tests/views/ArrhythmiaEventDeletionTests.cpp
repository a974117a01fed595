#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ReviewStudy.h"
#include "WorkflowTestSupport.h"
#include "analysis/TEventList.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "views/ArrhythmiaCategories.h"
#include "views/ArrhythmiaEventDeletion.h"

namespace zazudi::views {
namespace {

using analysis::TEvento;
using beats::TBeat;

// The review study with its results computed once; each test deletes from one category.
class ArrhythmiaEventDeletionTest : public testing::Test {
protected:
    ArrhythmiaEventDeletionTest() : review_(db_.database()) {}

    const ArrhythmiaCategory& category(int code) { return *ArrhythmiaCategories::find(code); }
    std::vector<TEvento>& events(int code) { return ArrhythmiaCategories::eventsOf(review_.study, category(code))->events; }
    double& count(int code) { return ArrhythmiaCategories::countOf(review_.study, category(code))->value; }
    std::size_t run(int code, const std::vector<TEvento>& rows) {
        return ArrhythmiaEventDeletion::run(review_.study, category(code), rows);
    }
    // The first beat of the class from a little before the time on.
    std::int32_t firstOfClass(double timeS, std::int32_t classId) {
        std::int32_t id = review_.beatAt(timeS - 2.0);
        while (review_.beat(id).classId != classId) ++id;
        return id;
    }
    bool inOwnUClass(std::int32_t id) {
        const beats::TBeatClass* beatClass = review_.classOf(id);
        return beatClass && beatClass->getLabel() == "U" && beatClass->getBeatCount() == 1;
    }

    test::WorkflowDatabase db_;
    test::ReviewStudy review_;
};

TEST_F(ArrhythmiaEventDeletionTest, VentricularPairMovesItsTwoBeatsAloneAndMarksTheResultsOutOfDate) {
    ASSERT_EQ(events(0).size(), 1u);
    const double pairs = count(0);
    const std::int32_t first = firstOfClass(test::ReviewStudy::kVPairS, review_.ventricularClass);

    EXPECT_EQ(run(0, {events(0)[0]}), 1u);

    EXPECT_TRUE(events(0).empty());
    EXPECT_EQ(count(0), pairs - 1);
    EXPECT_TRUE(inOwnUClass(first));
    EXPECT_TRUE(inOwnUClass(first + 1));
    EXPECT_NE(review_.beat(first).classId, review_.beat(first + 1).classId);
    EXPECT_EQ(review_.beat(first + 2).classId, review_.normalClass);
    EXPECT_FALSE(review_.study.resultsValid);
    EXPECT_EQ(review_.observer.changed, 1);
}

TEST_F(ArrhythmiaEventDeletionTest, BigeminyMovesItsVentricularBeatsAndKeepsItsNormalOnes) {
    ASSERT_EQ(events(3).size(), 1u);
    const TEvento episode = events(3)[0];
    std::vector<std::int32_t> inside;
    for (std::int32_t id = review_.beatAt(episode.time - 5.0); review_.beat(id).time < episode.time + episode.duration;
         ++id) {
        if (review_.beat(id).time >= episode.time) inside.push_back(id);
    }
    std::vector<std::int32_t> classesBefore;
    for (const std::int32_t id : inside) classesBefore.push_back(review_.beat(id).classId);

    run(3, {episode});

    int moved = 0;
    for (std::size_t i = 0; i < inside.size(); ++i) {
        if (classesBefore[i] == review_.ventricularClass) {
            EXPECT_TRUE(inOwnUClass(inside[i])) << inside[i];
            ++moved;
        } else {
            EXPECT_EQ(review_.beat(inside[i]).classId, classesBefore[i]) << inside[i];
        }
    }
    EXPECT_GT(moved, 10);
    EXPECT_FALSE(review_.study.resultsValid);
}

TEST_F(ArrhythmiaEventDeletionTest, PauseAnnulsTheRROfTheBeatThatEndsIt) {
    ASSERT_EQ(events(8).size(), 1u);
    const std::int32_t ending = review_.beatAt(test::ReviewStudy::kPauseS + 1.0);
    const double before = review_.beat(ending - 1).getValue(TBeat::RR);
    ASSERT_NEAR(review_.beat(ending).getValue(TBeat::RR), test::ReviewStudy::kPauseLengthS, 0.01);

    run(8, {events(8)[0]});

    EXPECT_EQ(review_.beat(ending).getValue(TBeat::RR), 0.0);
    EXPECT_EQ(review_.beat(ending - 1).getValue(TBeat::RR), before);
    EXPECT_FALSE(review_.study.resultsValid);
    EXPECT_EQ(count(8), 0.0);
}

TEST_F(ArrhythmiaEventDeletionTest, BradycardiaChangesNoBeatAndLeavesTheResultsValid) {
    TEvento episode;
    episode.set(test::ReviewStudy::kBradycardiaS, test::ReviewStudy::kBradycardiaLengthS, 40.0);
    events(9) = {episode};
    const int classes = review_.classCount();
    const std::int32_t inside = review_.beatAt(test::ReviewStudy::kBradycardiaS + 30.0);
    const TBeat before = review_.beat(inside);

    run(9, {episode});

    EXPECT_TRUE(events(9).empty());
    EXPECT_EQ(review_.classCount(), classes);
    EXPECT_EQ(review_.beat(inside).classId, before.classId);
    EXPECT_EQ(review_.beat(inside).getValue(TBeat::RR), before.getValue(TBeat::RR));
    EXPECT_TRUE(review_.study.resultsValid);
    EXPECT_EQ(review_.observer.changed, 1);
}

TEST_F(ArrhythmiaEventDeletionTest, OfTwoPausesDifferingInStartOnlyTheChosenOneGoes) {
    TEvento early;
    early.set(100.0, 2.6, 2.6);
    TEvento late = early;
    late.time = 200.0;
    events(8) = {early, late};
    count(8) = 2;

    run(8, {late});

    ASSERT_EQ(events(8).size(), 1u);
    EXPECT_EQ(events(8)[0].time, 100.0);
    EXPECT_EQ(count(8), 1.0);
}

TEST_F(ArrhythmiaEventDeletionTest, StaleRowLowersEditsAndTellsNothing) {
    TEvento gone = events(0)[0];
    gone.time += 1.0;
    const double pairs = count(0);
    const int classes = review_.classCount();

    EXPECT_EQ(run(0, {gone}), 0u);

    EXPECT_EQ(events(0).size(), 1u);
    EXPECT_EQ(count(0), pairs);
    EXPECT_EQ(review_.classCount(), classes);
    EXPECT_TRUE(review_.study.resultsValid);
    EXPECT_EQ(review_.observer.changed, 0);
}

TEST_F(ArrhythmiaEventDeletionTest, CountLowersByTheEntriesRemovedNeverBelowZero) {
    TEvento tachycardia;
    tachycardia.set(50.0, 20.0, 130.0);
    TEvento other = tachycardia;
    other.time = 90.0;
    events(10) = {tachycardia, other};
    count(10) = 1;  // a count already out of step with its list

    EXPECT_EQ(run(10, {tachycardia, other}), 2u);

    EXPECT_TRUE(events(10).empty());
    EXPECT_EQ(count(10), 0.0);
}

struct RowAfterCase {
    const char* name;
    int lastRow;
    int deleted;
    int rowCount;
    int expected;
};

class ArrhythmiaRowAfterTest : public testing::TestWithParam<RowAfterCase> {};

TEST_P(ArrhythmiaRowAfterTest, SelectsTheRowThatFollowedTheDeletedOnes) {
    const RowAfterCase& c = GetParam();
    EXPECT_EQ(ArrhythmiaEventDeletion::rowAfter(c.lastRow, c.deleted, c.rowCount), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ArrhythmiaRowAfterTest,
    testing::Values(RowAfterCase{"RowsTwoAndFiveOfEight", 5, 2, 6, 4},
                    RowAfterCase{"LastThreeOfEight", 7, 3, 5, 4},
                    RowAfterCase{"FirstRow", 0, 1, 7, 0},
                    RowAfterCase{"EveryRow", 7, 8, 0, -1}),
    [](const testing::TestParamInfo<RowAfterCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::views
