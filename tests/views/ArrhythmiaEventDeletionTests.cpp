/*
 * Deletes arrhythmia events and checks what the deletion does to the beats, the event list, its
 * count and the study's results. One fixture works on a review study in memory and looks at the
 * effect by category: ventricular beats move to classes of their own, a pause loses its RR, a rate
 * episode changes no beat. The other stores a study in files, opens it with its analyses and
 * checks that a deletion outlasts recomputing, reopening and a killed process. A table at the end
 * covers which row is selected afterwards.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "FailWrites.h"
#include "ReviewStudy.h"
#include "WorkflowTestSupport.h"
#include "analysis/TEventList.h"
#include "analysis/TGroupTrend.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "database/StudyData.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiEditedResults.h"
#include "workflow/StudyAnalyses.h"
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
    // Gives the study's own list, so a test can plant events in it and sees the list change after
    // a deletion. A row needed after the deletion has to be copied first.
    std::vector<TEvento>& events(int code) { return ArrhythmiaCategories::eventsOf(review_.study, category(code))->events; }
    // The count is a result kept apart from the list, which is why tests that plant events may
    // have to set it as well.
    double& count(int code) { return ArrhythmiaCategories::countOf(review_.study, category(code))->value; }
    std::size_t run(int code, const std::vector<TEvento>& rows) {
        return ArrhythmiaEventDeletion::run(review_.study, category(code), rows);
    }
    // The first beat of the class from a little before the time on.
    std::int32_t firstOfClass(double timeS, std::int32_t classId) {
        // Starts two seconds early and walks forward by id, so the beat need not lie exactly at
        // the given time. A beat of the class must lie ahead, as nothing else stops the walk.
        std::int32_t id = review_.beatAt(timeS - 2.0);
        while (review_.beat(id).classId != classId) ++id;
        return id;
    }
    bool inOwnUClass(std::int32_t id) {
        const beats::TBeatClass* beatClass = review_.classOf(id);
        // The count of 1 matters: beats gathered in one shared "U" class would fail here.
        return beatClass && beatClass->getLabel() == "U" && beatClass->getBeatCount() == 1;
    }

    // Must be declared before review_, which is built from its database; members are made in this
    // order and destroyed in reverse.
    test::WorkflowDatabase db_;
    test::ReviewStudy review_;
};

TEST_F(ArrhythmiaEventDeletionTest, VentricularPairMovesItsTwoBeatsAloneAndMarksTheResultsOutOfDate) {
    ASSERT_EQ(events(0).size(), 1u);
    const double pairs = count(0);
    // Looked up before the deletion, because afterwards the beat no longer has the ventricular
    // class it is searched by.
    const std::int32_t first = firstOfClass(test::ReviewStudy::kVPairS, review_.ventricularClass);

    EXPECT_EQ(run(0, {events(0)[0]}), 1u);

    EXPECT_TRUE(events(0).empty());
    EXPECT_EQ(count(0), pairs - 1);
    EXPECT_TRUE(inOwnUClass(first));
    EXPECT_TRUE(inOwnUClass(first + 1));
    EXPECT_NE(review_.beat(first).classId, review_.beat(first + 1).classId);
    // The beat behind the pair shows that the move stops after two.
    EXPECT_EQ(review_.beat(first + 2).classId, review_.normalClass);
    EXPECT_FALSE(review_.study.resultsValid);
    EXPECT_EQ(review_.observer.changed, 1);
}

TEST_F(ArrhythmiaEventDeletionTest, BigeminyMovesItsVentricularBeatsAndKeepsItsNormalOnes) {
    ASSERT_EQ(events(3).size(), 1u);
    // A copy, since the deletion takes the entry out of the list while its times are still needed.
    const TEvento episode = events(3)[0];
    std::vector<std::int32_t> inside;
    // Starts five seconds early and skips beats before the episode, so the ids collected are those
    // with time <= t < time + duration; a beat exactly at the end is left out.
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
    // Without this the loop would also pass if no ventricular beat had been found in the episode.
    // More than ten must have moved.
    EXPECT_GT(moved, 10);
    EXPECT_FALSE(review_.study.resultsValid);
}

TEST_F(ArrhythmiaEventDeletionTest, PauseAnnulsTheRROfTheBeatThatEndsIt) {
    ASSERT_EQ(events(8).size(), 1u);
    const std::int32_t ending = review_.beatAt(test::ReviewStudy::kPauseS + 1.0);
    const double before = review_.beat(ending - 1).getValue(TBeat::RR);
    // Makes sure that the beat found a second after the pause's time really is the one that ends
    // it: its RR is the pause's length.
    ASSERT_NEAR(review_.beat(ending).getValue(TBeat::RR), test::ReviewStudy::kPauseLengthS, 0.01);

    run(8, {events(8)[0]});

    // RR is the distance to the previous beat, so the pause is held by the beat after it. Zero
    // stands for no interval, as for the first beat of the stored study below.
    EXPECT_EQ(review_.beat(ending).getValue(TBeat::RR), 0.0);
    EXPECT_EQ(review_.beat(ending - 1).getValue(TBeat::RR), before);
    EXPECT_FALSE(review_.study.resultsValid);
    EXPECT_EQ(count(8), 0.0);
}

TEST_F(ArrhythmiaEventDeletionTest, BradycardiaChangesNoBeatAndMarksTheResultsOutOfDate) {
    TEvento episode;
    episode.set(test::ReviewStudy::kBradycardiaS, test::ReviewStudy::kBradycardiaLengthS, 40.0);
    // The episode is planted, so this test does not depend on the rate analysis finding it.
    events(9) = {episode};
    const int classes = review_.classCount();
    const std::int32_t inside = review_.beatAt(test::ReviewStudy::kBradycardiaS + 30.0);
    // A copy of the whole beat, to compare with the one in the study after the deletion.
    const TBeat before = review_.beat(inside);

    run(9, {episode});

    EXPECT_TRUE(events(9).empty());
    EXPECT_EQ(review_.classCount(), classes);
    EXPECT_EQ(review_.beat(inside).classId, before.classId);
    EXPECT_EQ(review_.beat(inside).getValue(TBeat::RR), before.getValue(TBeat::RR));
    // The hourly episode counts still hold it until the next results update.
    EXPECT_FALSE(review_.study.resultsValid);
    EXPECT_EQ(review_.observer.changed, 1);
}

TEST_F(ArrhythmiaEventDeletionTest, OfTwoPausesDifferingInStartOnlyTheChosenOneGoes) {
    TEvento early;
    early.set(100.0, 2.6, 2.6);
    TEvento late = early;
    late.time = 200.0;
    events(8) = {early, late};
    // Set to match the planted list; the deletion lowers this number by one, it is not counted
    // anew from the list.
    count(8) = 2;

    run(8, {late});

    ASSERT_EQ(events(8).size(), 1u);
    EXPECT_EQ(events(8)[0].time, 100.0);
    EXPECT_EQ(count(8), 1.0);
}

TEST_F(ArrhythmiaEventDeletionTest, StaleRowLowersEditsAndTellsNothing) {
    TEvento gone = events(0)[0];
    // One second off is enough for the row to match no entry, as when the list changed after the
    // row was shown.
    gone.time += 1.0;
    const double pairs = count(0);
    const int classes = review_.classCount();

    EXPECT_EQ(run(0, {gone}), 0u);

    EXPECT_EQ(events(0).size(), 1u);
    EXPECT_EQ(count(0), pairs);
    EXPECT_EQ(review_.classCount(), classes);
    // With nothing removed the results stay valid and the observer hears nothing, so no needless
    // update is started.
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
    // Two entries go from a count of 1: the result is 0, not -1.
    EXPECT_EQ(count(10), 0.0);
}

// A processed study kept in the database's files: 75 beats a minute for 200 s but for two
// bradycardia episodes at 40 beats a minute, from 40 s and from 120 s, each 30 s long.
class StoredDeletionTest : public testing::Test {
protected:
    static constexpr double kFirstEpisodeS = 40.0;
    static constexpr double kSecondEpisodeS = 120.0;
    static constexpr double kEpisodeS = 30.0;

    StoredDeletionTest() {
        study::TZazudiStudy& made = db_.createStudy(250, 250 * 200, [](int, int) { return 0; });
        beats::TBeatClass* normal = made.beatClassification->createNewClass();
        const auto inEpisode = [](double t) {
            return (t >= kFirstEpisodeS && t < kFirstEpisodeS + kEpisodeS) ||
                   (t >= kSecondEpisodeS && t < kSecondEpisodeS + kEpisodeS);
        };
        // Whole milliseconds, as beat times are.
        int previousMs = 0;
        // The step depends on the beat just placed: 1500 ms is 40 beats a minute and 800 ms is 75.
        // The first episode's beats run from 40200 to 68700 ms and the second's from 120600 to
        // 149100 ms, which makes 20 in each, the numbers the tests below expect. Integer
        // milliseconds keep rounding from adding up.
        for (int ms = 1000; ms < 199000; ms += inEpisode(ms / 1000.0) ? 1500 : 800) {
            const double t = ms / 1000.0;
            beats::TBeat beat(0, made.signal);
            beat.time = t;
            beat.duration = 0.3;
            // The first beat has no beat before it and so gets an RR of zero.
            beat.setValue(beats::TBeat::RR, previousMs > 0 ? (ms - previousMs) / 1000.0 : 0.0);
            beat.setValue(beats::TBeat::HeartRate, inEpisode(t) ? 40.0 : 75.0);
            made.beatList->addBeat(beat);
            // A class refers to beats by their index in the list, so the beat must be added to the
            // list first; its index is then the last one.
            normal->addBeat(made.beatList->getCount() - 1);
            previousMs = ms;
        }
        made.beatClassification->labelClass(normal->getId(), "N");
        made.status = database::PROCESSED_STUDY;
        db_.database().saveStudy(made);
        // Read before the study is closed, since the pointer is not used past that point; the
        // tests reopen the study by this number.
        studyId_ = made.studyID;
        db_.database().closeStudy(&made);
    }
    ~StoredDeletionTest() override { close(); }

    // The study opened from its files with its analyses made and run, as the study window has it.
    study::TZazudiStudy& open() {
        study_ = db_.database().openStudy(studyId_);
        analyses_ = std::make_unique<workflow::StudyAnalyses>(*study_);
        // The analyses must exist before the results are updated, or there would be nothing to
        // compute the episodes.
        analyses_->createAnalyses(db_.database());
        study_->updateResults(nullptr);
        return *study_;
    }
    void close() {
        // The analyses were built on a reference to the study, so they go before it is closed.
        // With study_ null nothing more happens, which lets the destructor call this after a test
        // has closed the study itself.
        analyses_.reset();
        if (study_) db_.database().closeStudy(study_);
        study_ = nullptr;
    }

    const ArrhythmiaCategory& bradycardia() { return *ArrhythmiaCategories::find(9); }
    std::vector<TEvento>& episodes() { return ArrhythmiaCategories::eventsOf(*study_, bradycardia())->events; }
    double count() { return ArrhythmiaCategories::countOf(*study_, bradycardia())->value; }
    double beatsInFirstHour() {
        return analyses_ == nullptr ? 0.0
                                    : study_->getAnalysis("ARRHYTHMIA")
                                          ->findResult<analysis::TGroupTrend>("BRADY_BEAT_COUNT_PER_HOUR")
                                          ->y(0);
    }
    // The study and its results as they stand: the second episode alone is left.
    void expectFirstEpisodeGone() {
        // A failed ASSERT leaves just this helper, and in time to keep the next line from indexing
        // an empty list.
        ASSERT_EQ(episodes().size(), 1u);
        EXPECT_GE(episodes()[0].time, kSecondEpisodeS);
        EXPECT_EQ(count(), 1.0);
        // Of the 40 beats in both episodes the 20 of the second are left, so the hourly trend must
        // leave out the deleted episode too.
        EXPECT_EQ(beatsInFirstHour(), 20.0);
    }

    test::WorkflowDatabase db_;
    std::int32_t studyId_ = 0;
    study::TZazudiStudy* study_ = nullptr;
    std::unique_ptr<workflow::StudyAnalyses> analyses_;
};

TEST_F(StoredDeletionTest, ADeletedEpisodeStaysDeletedAcrossResultsUpdatesAndReopening) {
    open();
    ASSERT_EQ(episodes().size(), 2u);
    ASSERT_EQ(beatsInFirstHour(), 40.0);
    // Copied because the deletion changes the list it comes from.
    const TEvento first = episodes()[0];

    EXPECT_EQ(ArrhythmiaEventDeletion::run(*study_, bradycardia(), std::vector<TEvento>{first}), 1u);
    ASSERT_EQ(episodes().size(), 1u);
    // The list is already shorter here, but the hourly counts wait for the update that follows.
    EXPECT_FALSE(study_->resultsValid);

    // The beats still run at 40 a minute in the first episode, so the update detects it again; it
    // stays away because the deletion is remembered.
    study_->updateResults(nullptr);
    expectFirstEpisodeGone();
    // A later edit elsewhere and the results update it brings.
    study_->deleteBeat(5, true);
    // Beat 5 lies at 5.0 s, well before both episodes, so removing it must not change their
    // counts.
    study_->updateResults(nullptr);
    expectFirstEpisodeGone();

    close();
    // Results are computed afresh from the files, so the deletion must have been stored with the
    // study.
    open();
    expectFirstEpisodeGone();
}

TEST_F(StoredDeletionTest, AnOldStudyWithoutDeletionsListsEveryEpisode) {
    open();
    // Deletions are kept under the analysis name and the events key, joined by a slash.
    EXPECT_TRUE(study_->editedResults->getDeletedEvents("ARRHYTHMIA/BRADY_EVENTS").empty());
    EXPECT_EQ(episodes().size(), 2u);
    EXPECT_EQ(count(), 2.0);
}

TEST_F(StoredDeletionTest, AFailedSaveDeletesNothing) {
    open();
    const TEvento first = episodes()[0];
    {
        // Writing fails while this object lives. The block ends it before the checks and before
        // the study is closed.
        test::FailWrites full;
        EXPECT_THROW(ArrhythmiaEventDeletion::run(*study_, bradycardia(), std::vector<TEvento>{first}),
                     platform::ZazudiError);
    }
    EXPECT_EQ(episodes().size(), 2u);
    EXPECT_EQ(count(), 2.0);
    // The deletion is all or nothing: after the exception the list, count, validity and remembered
    // deletions are as before, so the screen does not show as gone an event that would return on
    // reopening.
    EXPECT_TRUE(study_->resultsValid);
    EXPECT_TRUE(study_->editedResults->getDeletedEvents("ARRHYTHMIA/BRADY_EVENTS").empty());
}

// The program killed right after the deletion, before any results update, save or close: no
// destructor runs in the child.
TEST_F(StoredDeletionTest, ADeletionSurvivesAKill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The study is opened in the child alone, so nothing of the deletion reaches the parent
        // except through the files.
        open();
        const TEvento first = episodes()[0];
        const std::size_t deleted = ArrhythmiaEventDeletion::run(*study_, bradycardia(), std::vector<TEvento>{first});
        ::_exit(deleted == 1 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit code 0 says that exactly one event was deleted, 3 that the number was different; a
    // child ended by a signal fails as well. Otherwise the check below could blame the storage for
    // a deletion that never took place.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    open();
    expectFirstEpisodeGone();
}

struct RowAfterCase {
    const char* name;
    int lastRow;
    int deleted;
    // The number of rows left after the deletion, not before it.
    int rowCount;
    int expected;
};

class ArrhythmiaRowAfterTest : public testing::TestWithParam<RowAfterCase> {};

TEST_P(ArrhythmiaRowAfterTest, SelectsTheRowThatFollowedTheDeletedOnes) {
    const RowAfterCase& c = GetParam();
    EXPECT_EQ(ArrhythmiaEventDeletion::rowAfter(c.lastRow, c.deleted, c.rowCount), c.expected);
}

// The row after the last deleted one moves up by the number deleted: with rows 2 and 5 of eight
// gone, row 6 becomes 4, that is 5 - 2 + 1. When the end of the list was deleted, 7 - 3 + 1 = 5
// lies past the five rows left, so the last one, 4, is taken. An empty list gives -1, no
// selection.
INSTANTIATE_TEST_SUITE_P(
    Rows, ArrhythmiaRowAfterTest,
    testing::Values(RowAfterCase{"RowsTwoAndFiveOfEight", 5, 2, 6, 4},
                    RowAfterCase{"LastThreeOfEight", 7, 3, 5, 4},
                    RowAfterCase{"FirstRow", 0, 1, 7, 0},
                    RowAfterCase{"EveryRow", 7, 8, 0, -1}),
    [](const testing::TestParamInfo<RowAfterCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::views
