/*
 * Checks how StudyAnalyses fills a study's map of analyses by name and takes them off again, and
 * how analysisParameters turns stored texts into numbers and clock offsets. The fixture gives each
 * test a fresh database, beat list and study; a test edits the study or the settings first, then
 * calls createAnalyses and looks at the results through getAnalysis. The parameterized suites skip
 * that call and ask the helpers directly, one row per test. Analyses come off the study when their
 * StudyAnalyses is destroyed, so results are read while it is still in scope.
 */
#include <gtest/gtest.h>

#include "BeatTestSupport.h"
#include "WorkflowTestSupport.h"
#include "analysis/AnalysisNames.h"
#include "analysis/TAbnormalBeatAnalysis.h"
#include "analysis/TArrhythmiaAnalysis.h"
#include "analysis/THRVAnalysis.h"
#include "analysis/TPauseAnalysis.h"
#include "analysis/TSTAnalysis.h"
#include "platform/ZazudiError.h"
#include "workflow/AnalysisParameters.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::workflow {
namespace {

namespace names = analysis::analysisNames;

// A study outside the database (its beats in memory) with the database's settings beside it.
class StudyAnalysesTest : public testing::Test {
protected:
    StudyAnalysesTest() {
        beats::TBeat last;
        // The only beat lies at 9000 s, or 2.5 hours, and the tests expect an hour count of 3: a
        // started hour counts as a whole one.
        last.time = 2.5 * 3600;
        beats_.addBeat(last);
        study_.beatList = &beats_;
        // The last six digits are hour, minute and second, here 18:00:00. The HRV offsets expected
        // below are counted from this time.
        study_.recordingDateTime = "20240309180000";
    }

    database::TZazudiDatabase& database() { return db_.database(); }

    // Members are destroyed in reverse order, so the study goes before the beat list it points to.
    // Keep beats_ declared ahead of study_.
    test::WorkflowDatabase db_;
    test::MemoryBeatList beats_;
    study::TZazudiStudy study_;
};

TEST_F(StudyAnalysesTest, RegistersEveryAnalysisByNameWithTheHourCount) {
    StudyAnalyses analyses(study_);
    analyses.createAnalyses(database());
    EXPECT_EQ(study_.analyses.size(), 11u);
    for (const char* name : {names::heartRate, names::pvc, names::psvc, names::st, names::bigeminy, names::trigeminy,
                             names::pause, names::arrhythmia, names::pr, names::hrv, names::qt}) {
        const analysis::TZazudiAnalysis* found = study_.getAnalysis(name);
        // Ends the test on a missing name, because the next check follows the pointer.
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->getHourCount(), 3) << name;
    }
}

TEST_F(StudyAnalysesTest, DefaultParametersWithoutStudyValuesOrSettings) {
    StudyAnalyses analyses(study_);
    analyses.createAnalyses(database());
    EXPECT_EQ(dynamic_cast<analysis::TAbnormalBeatAnalysis*>(study_.getAnalysis(names::pvc))->getBeatType(), 1);
    EXPECT_EQ(dynamic_cast<analysis::TAbnormalBeatAnalysis*>(study_.getAnalysis(names::psvc))->getBeatType(), 3);
    EXPECT_EQ(dynamic_cast<analysis::TPauseAnalysis*>(study_.getAnalysis(names::pause))->pauseInterval, 2.0);
    const auto* arrhythmia = dynamic_cast<analysis::TArrhythmiaAnalysis*>(study_.getAnalysis(names::arrhythmia));
    EXPECT_EQ(arrhythmia->bradycardiaBPMLimit, 60);
    EXPECT_EQ(arrhythmia->tachycardiaBPMLimit, 120);
    const auto* st = dynamic_cast<analysis::TSTAnalysis*>(study_.getAnalysis(names::st));
    EXPECT_EQ(st->getDepressionLimit(), 1.0);
    EXPECT_EQ(st->getElevationLimit(), 1.0);
    // The recording starts at 18:00: awake 12:00 to 18:00 the next day, asleep 00:00 to 06:00.
    const auto* hrv = dynamic_cast<analysis::THRVAnalysis*>(study_.getAnalysis(names::hrv));
    // Noon is 18 hours after 18:00, so 18 * 3600 = 64800. The awake end falls on the start time
    // itself and counts as a full day later, 86400, not 0.
    EXPECT_EQ(hrv->getAwakeStart(), 64800);
    EXPECT_EQ(hrv->getAwakeEnd(), 86400);
    EXPECT_EQ(hrv->getAsleepStart(), 21600);
    EXPECT_EQ(hrv->getAsleepEnd(), 43200);
    // Defaults are used without being written back into the study's own parameters.
    EXPECT_TRUE(study_.analysisParams.empty());
}

TEST_F(StudyAnalysesTest, SecondCreationFailsAndChangesNothing) {
    StudyAnalyses analyses(study_);
    analyses.createAnalyses(database());
    // A copy of the map, so the comparison after the throw covers both the names and the pointers
    // stored under them.
    const auto registered = study_.analyses;
    EXPECT_THROW(analyses.createAnalyses(database()), platform::ZazudiError);
    EXPECT_EQ(study_.analyses, registered);
}

// Removal goes by the name an analysis was made under. The pause analysis is moved to "OTHER"
// first, so the destructor has to cope with its own name being gone, and the entry under the
// unknown name stays behind as the single one left.
TEST_F(StudyAnalysesTest, DestructionTakesTheAnalysesOffTheStudy) {
    analysis::TZazudiAnalysis* foreign = nullptr;
    {
        StudyAnalyses analyses(study_);
        analyses.createAnalyses(database());
        foreign = study_.getAnalysis(names::pause);
        study_.analyses.erase(names::pause);
        study_.analyses["OTHER"] = foreign;
    }
    EXPECT_EQ(study_.analyses.size(), 1u);
    // Only the pointer value is compared; it is not followed, as the object that made the analysis
    // is already gone.
    EXPECT_EQ(study_.getAnalysis("OTHER"), foreign);
    study_.analyses.clear();
}

TEST_F(StudyAnalysesTest, DeletingOneTakesOnlyItOffTheStudy) {
    StudyAnalyses analyses(study_);
    analyses.createAnalyses(database());
    EXPECT_TRUE(analyses.deleteAnalysis(names::pvc));
    EXPECT_EQ(study_.getAnalysis(names::pvc), nullptr);
    EXPECT_EQ(study_.analyses.size(), 10u);
    // A repeated deletion and a name that was never made both return false and leave the other ten
    // entries alone.
    EXPECT_FALSE(analyses.deleteAnalysis(names::pvc));
    EXPECT_FALSE(analyses.deleteAnalysis("OTHER"));
    EXPECT_EQ(study_.analyses.size(), 10u);
}

// An analysis registered by someone else under a name made here stays: only what this object
// made is taken off.
TEST_F(StudyAnalysesTest, DeletingLeavesAForeignAnalysisUnderTheName) {
    StudyAnalyses analyses(study_);
    analyses.createAnalyses(database());
    // This is the QT analysis made by createAnalyses. The next line replaces its map entry with
    // the PR analysis, so name and pointer no longer match what was made.
    analysis::TZazudiAnalysis* foreign = study_.getAnalysis(names::qt);
    study_.analyses[names::qt] = study_.getAnalysis(names::pr);
    // Returns true because an analysis was made under this name, yet the map entry stays, since it
    // now points to a different one.
    EXPECT_TRUE(analyses.deleteAnalysis(names::qt));
    EXPECT_NE(study_.getAnalysis(names::qt), nullptr);
    EXPECT_NE(study_.getAnalysis(names::qt), foreign);
    study_.analyses.erase(names::qt);
}

// ---- Parameters

struct NumberCase {
    // Becomes the test name suffix, so it must be unique within the suite and hold only letters,
    // digits and underscores.
    const char* name;
    const char* studyText;  // null: no study key
    const char* setting;
    double expected;
};

class AnalysisNumberParameter : public StudyAnalysesTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(AnalysisNumberParameter, ResolvesStudyThenSettingThenDefault) {
    const NumberCase& row = GetParam();
    // A null leaves the key out, while an empty text stores it with no value; the rows tell these
    // two apart. The same parameter has the prefix "analysis/" in the settings and none in the
    // study.
    if (row.studyText) study_.analysisParams["arrhythmia/pauseInterval"] = row.studyText;
    database().setConfigValue("analysis/arrhythmia/pauseInterval", row.setting);
    EXPECT_EQ(analysisParameters::number(study_, database(), "arrhythmia/pauseInterval"), row.expected);
    // Looking a value up must not add the key to the study.
    EXPECT_EQ(study_.analysisParams.count("arrhythmia/pauseInterval"), row.studyText ? 1u : 0u);
}

// Usable text wins in the order study, setting, default 2.0. An empty study text passes on to the
// setting 3.5, whereas zero, negative, infinite or non-numeric text ends at 2.0. Reading stops at
// the first character that doesn't fit, so "2.5 s" gives 2.5.
INSTANTIATE_TEST_SUITE_P(
    Texts, AnalysisNumberParameter,
    testing::Values(NumberCase{"EmptySettingIsTheDefault", nullptr, "", 2.0},
                    NumberCase{"Setting", nullptr, "3.5", 3.5},
                    NumberCase{"StudyValueFirst", "1.5", "3.5", 1.5},
                    NumberCase{"EmptyStudyValueGivesWay", "", "3.5", 3.5},
                    NumberCase{"ZeroIsTheDefault", nullptr, "0", 2.0},
                    NumberCase{"NegativeIsTheDefault", nullptr, "-5", 2.0},
                    NumberCase{"NotANumberIsTheDefault", nullptr, "abc", 2.0},
                    NumberCase{"CommaIsTheDecimalSeparator", nullptr, "1,5", 1.5},
                    NumberCase{"InfinityIsTheDefault", "inf", "", 2.0},
                    NumberCase{"TrailingTextIgnored", "2.5 s", "", 2.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StudyAnalysesTest, HeartRateLimitsAreTruncated) {
    study_.analysisParams["arrhythmia/tachycardiaBPMLimit"] = "120.9";
    // The fraction is dropped, not rounded: 120.9 gives 120, not 121.
    EXPECT_EQ(analysisParameters::wholeNumber(study_, database(), "arrhythmia/tachycardiaBPMLimit"), 120);
    StudyAnalyses analyses(study_);
    analyses.createAnalyses(database());
    EXPECT_EQ(dynamic_cast<analysis::TArrhythmiaAnalysis*>(study_.getAnalysis(names::arrhythmia))->tachycardiaBPMLimit,
              120);
}

struct ClockCase {
    const char* name;
    const char* recordingStart;
    const char* key;
    const char* text;  // null: the built-in default
    double expectedS;
};

class HrvClockParameter : public StudyAnalysesTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(HrvClockParameter, GivesSecondsFromTheRecordingStart) {
    const ClockCase& row = GetParam();
    study_.recordingDateTime = row.recordingStart;
    if (row.text) study_.analysisParams[row.key] = row.text;
    // The start has to be worked out after the row's date is set. For 13:00 it is 46800.
    const int start = analysisParameters::recordingStartSecondOfDay(study_);
    EXPECT_EQ(analysisParameters::secondsFromRecordingStart(study_, database(), row.key, start, "Error"),
              row.expectedS);
}

// The offset is the clock time minus the start, plus 86400 when that isn't positive. From 13:00,
// noon gives 43200 - 46800 + 86400 = 82800 and 18:00 gives 64800 - 46800 = 18000. An equal time
// gives 86400, so 0 is left to mean unreadable text.
INSTANTIATE_TEST_SUITE_P(
    Times, HrvClockParameter,
    testing::Values(ClockCase{"AsleepStartAfterEvening", "20240309180000", "HRV/asleepStartTime", nullptr, 21600},
                    ClockCase{"AsleepEndAfterEvening", "20240309180000", "HRV/asleepEndTime", nullptr, 43200},
                    ClockCase{"AwakeStartAfterEvening", "20240309180000", "HRV/awakeStartTime", nullptr, 64800},
                    ClockCase{"SameTimeIsAWholeDay", "20240309180000", "HRV/awakeEndTime", nullptr, 86400},
                    ClockCase{"AwakeStartAfterOnePm", "20240309130000", "HRV/awakeStartTime", nullptr, 82800},
                    ClockCase{"AwakeEndAfterOnePm", "20240309130000", "HRV/awakeEndTime", nullptr, 18000},
                    ClockCase{"PointSeparator", "20240309130000", "HRV/awakeEndTime", "18.00", 18000},
                    ClockCase{"UnsetStartMidnightIsNextDay", "00000000000000", "HRV/asleepStartTime", nullptr, 86400},
                    ClockCase{"UnreadableTimeIsZero", "20240309130000", "HRV/awakeStartTime", "9:30", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An unreadable clock text doesn't throw: its offset becomes 0 and creation carries on to QT,
// which is made after HRV.
TEST_F(StudyAnalysesTest, UnreadableHrvTimeIsZeroAndTheRestIsMade) {
    study_.analysisParams["HRV/asleepEndTime"] = "6:00";
    StudyAnalyses analyses(study_);
    analyses.createAnalyses(database());
    EXPECT_EQ(dynamic_cast<analysis::THRVAnalysis*>(study_.getAnalysis(names::hrv))->getAsleepEnd(), 0.0);
    EXPECT_NE(study_.getAnalysis(names::qt), nullptr);
}

// Hour 25 makes createAnalyses throw partway, with no rollback: PR, made earlier, stays registered
// while HRV and QT are never reached.
TEST_F(StudyAnalysesTest, RecordingStartOutsideTheDayStopsBeforeHrv) {
    study_.recordingDateTime = "20240309250000";
    StudyAnalyses analyses(study_);
    EXPECT_THROW(analyses.createAnalyses(database()), platform::ZazudiError);
    EXPECT_NE(study_.getAnalysis(names::pr), nullptr);
    EXPECT_EQ(study_.getAnalysis(names::hrv), nullptr);
    EXPECT_EQ(study_.getAnalysis(names::qt), nullptr);
}

// Both times come to 86400, one past the last valid second 86399: 24 * 3600 for the first, 23 *
// 3600 + 60 * 60 for the second.
TEST_F(StudyAnalysesTest, RecordingStartOutsideTheDayFails) {
    study_.recordingDateTime = "20240309240000";
    EXPECT_THROW(analysisParameters::recordingStartSecondOfDay(study_), platform::ZazudiError);
    study_.recordingDateTime = "20240309236000";
    EXPECT_THROW(analysisParameters::recordingStartSecondOfDay(study_), platform::ZazudiError);
}

} // namespace
} // namespace zazudi::workflow
