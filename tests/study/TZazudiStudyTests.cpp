/*
 * Checks how a study registers analyses, recomputes its results, tells its observers and derives
 * its hour counts, and how beat type labels follow the language. The fakes append to a journal
 * owned by the test, so one vector shows the order of calls across analyses and observers. The
 * update tests mostly start from an edited study with three regular beats, while others fill the
 * public fields of a bare study. Analyses and observers are registered by address, as locals of
 * the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BeatTestSupport.h"
#include "EditedStudy.h"
#include "MemorySignal.h"
#include "TestSupport.h"
#include "analysis/IZazudiAnalyzerObserver.h"
#include "analysis/TZazudiAnalysis.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "study/BeatTypeLabel.h"
#include "study/TZazudiStudy.h"

using namespace zazudi;
using study::TZazudiStudy;

namespace {

// Writes its name into a shared journal when a run begins; optionally fails on the first beat.
class JournalAnalysis : public analysis::TZazudiAnalysis {
public:
    // The journal is held by reference, so it has to be declared before the analyses that write to
    // it and outlive them.
    JournalAnalysis(std::string name, std::vector<std::string>& journal, bool fails = false)
        : name_(std::move(name)), journal_(journal), fails_(fails) {}
    void beginAnalysis() override { journal_.push_back(name_); }
    // The beat is counted before the throw, so a failing analysis still shows that it was reached.
    void analyzeBeat(const beats::TBeat&) override {
        ++beats;
        if (fails_) throw platform::ZazudiError("analysis failed");
    }
    void endAnalysis() override { journal_.push_back(name_ + " end"); }
    int beats = 0;

private:
    std::string name_;
    std::vector<std::string>& journal_;
    bool fails_;
};

class JournalObserver : public study::IZazudiStudyObserver {
public:
    JournalObserver(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    void studyChanged(TZazudiStudy&) override { journal_.push_back(name_ + " changed"); }
    void resultsUpdated(TZazudiStudy&) override { journal_.push_back(name_ + " updated"); }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

class ProgressCounter : public analysis::IZazudiAnalyzerObserver {
public:
    void begin(int total) override { this->total = total; }
    void progress(int) override {}
    void end() override { ++ends; }
    // Starts at -1 so that a run announced with a total of 0 can be told from one that never
    // called begin().
    int total = -1;
    int ends = 0;
};

} // namespace

// A new study counts as up to date, since it has nothing to compute, and its unset dates are
// fourteen zeros, not empty strings. Both hour counts must accept the null beat list and null
// signal.
TEST(TZazudiStudy, StartsEmptyWithValidResultsAndUnsetDates) {
    const TZazudiStudy study;
    EXPECT_EQ(study.studyID, 0);
    EXPECT_EQ(study.status, 0);
    EXPECT_TRUE(study.resultsValid);
    EXPECT_EQ(study.studyDateTime, "00000000000000");
    EXPECT_EQ(study.recordingDateTime, "00000000000000");
    EXPECT_TRUE(study.properties.empty() && study.deviceProperties.empty() && study.analysisParams.empty());
    EXPECT_TRUE(study.analyses.empty() && study.observers.empty());
    EXPECT_EQ(study.signal, nullptr);
    EXPECT_EQ(study.beatList, nullptr);
    EXPECT_EQ(study.beatClassification, nullptr);
    EXPECT_EQ(study.eventList, nullptr);
    EXPECT_EQ(study.reportData, nullptr);
    EXPECT_EQ(study.editedResults, nullptr);
    EXPECT_EQ(study.getHourCount(), 0);
    EXPECT_EQ(study.getSignalHourCount(), 0);
}

TEST(TZazudiStudy, AnAnalysisNameIsRegisteredOnce) {
    std::vector<std::string> journal;
    JournalAnalysis first("first", journal), second("second", journal);
    TZazudiStudy study;
    study.addAnalysis("HEART_RATE", &first);
    // The second registration throws and must leave the first in place: the lookup still gives
    // &first and the map holds one entry. Lookup is case-sensitive, and an unknown name gives
    // null, not an error.
    EXPECT_EQ(test::errorOf([&] { study.addAnalysis("HEART_RATE", &second); }),
              "TZazudiStudy::addAnalysis : ya existe un análisis registrado con el mismo nombre");
    EXPECT_EQ(study.getAnalysis("HEART_RATE"), &first);
    EXPECT_EQ(study.getAnalysis("heart_rate"), nullptr);
    EXPECT_EQ(study.getAnalysis("PVC"), nullptr);
    EXPECT_EQ(study.analyses.size(), 1u);
}

TEST(TZazudiStudy, ResultsUpdateRunsTheAnalysesInNameOrderThenTellsTheObservers) {
    std::vector<std::string> journal;
    test::EditedStudy s(test::regularBeats(3));
    JournalAnalysis st("ST", journal), arrhythmia("ARRHYTHMIA", journal), hrv("HRV", journal);
    s.study.addAnalysis("ST", &st);
    s.study.addAnalysis("ARRHYTHMIA", &arrhythmia);
    s.study.addAnalysis("HRV", &hrv);
    JournalObserver view("view", journal);
    s.study.addObserver(&view);
    // Invalidating also tells the observers, which puts "view changed" in the journal; it is
    // cleared so that only entries from the update remain.
    s.study.invalidateResults();
    journal.clear();
    ProgressCounter progress;

    s.study.updateResults(&progress);
    // The analyses were added as ST, ARRHYTHMIA, HRV but run alphabetically. All of them begin
    // before the first one ends, and the observers hear of the update only after the last end.
    EXPECT_EQ(journal, (std::vector<std::string>{"ARRHYTHMIA", "HRV", "ST", "ARRHYTHMIA end", "HRV end", "ST end",
                                                 "view updated"}));
    EXPECT_EQ(st.beats, 3);
    EXPECT_EQ(progress.total, 0) << "the beats are all unclassified";
    EXPECT_EQ(progress.ends, 1);
    EXPECT_TRUE(s.study.resultsValid);
    EXPECT_EQ(s.observer.updated, 1);

    // With a classification but no analyses, an update still succeeds, accepts a null progress
    // observer, sets the flag and notifies. The counter goes from 1 to 2 because both studies
    // share s.observer.
    TZazudiStudy empty;
    empty.beatClassification = s.classification.get();
    empty.addObserver(&s.observer);
    empty.resultsValid = false;
    empty.updateResults(nullptr);
    EXPECT_TRUE(empty.resultsValid);
    EXPECT_EQ(s.observer.updated, 2);
}

TEST(TZazudiStudy, AStudyWithoutClassifiedBeatsIsRefusedAndKeepsItsResultsOutOfDate) {
    test::EditedStudy s(test::regularBeats(3));
    // This study has no classification at all; s only lends its counting observer. The refusal
    // must come before the flag is set or an observer is told.
    TZazudiStudy unclassified;
    unclassified.addObserver(&s.observer);
    unclassified.resultsValid = false;
    EXPECT_EQ(test::errorOf([&] { unclassified.updateResults(nullptr); }),
              "TZazudiStudy::updateResults : el estudio no tiene latidos clasificados");
    EXPECT_FALSE(unclassified.resultsValid);
    EXPECT_EQ(s.observer.updated, 0);
}

TEST(TZazudiStudy, AFailedAnalysisLeavesTheResultsOutOfDateAndTellsNobody) {
    std::vector<std::string> journal;
    test::EditedStudy s(test::regularBeats(3));
    // HEART_RATE sorts before PVC, so a healthy analysis has already begun when the other one
    // throws. The exception reaches the caller, and neither the flag, the observers nor the
    // progress end may be touched on the way.
    JournalAnalysis good("HEART_RATE", journal), bad("PVC", journal, true);
    s.study.addAnalysis("HEART_RATE", &good);
    s.study.addAnalysis("PVC", &bad);
    s.study.invalidateResults();
    ProgressCounter progress;
    EXPECT_EQ(test::errorOf([&] { s.study.updateResults(&progress); }), "analysis failed");
    EXPECT_FALSE(s.study.resultsValid);
    EXPECT_EQ(s.observer.updated, 0);
    EXPECT_EQ(progress.ends, 0);

    // An update runs even when the flag already says valid, so the same failure recurs; the
    // exception must not clear the flag either.
    s.study.resultsValid = true;
    EXPECT_EQ(test::errorOf([&] { s.study.updateResults(nullptr); }), "analysis failed");
    EXPECT_TRUE(s.study.resultsValid) << "the flag keeps its value either way";
}

TEST(TZazudiStudy, ObserversHearEveryNotificationInRegistrationOrder) {
    std::vector<std::string> journal;
    JournalObserver a("A", journal), b("B", journal), c("C", journal);
    TZazudiStudy study;
    study.addObserver(&a);
    study.addObserver(&b);
    study.addObserver(&c);
    // Registering the same observer again is allowed and makes it hear each notification twice, at
    // both of its positions.
    study.addObserver(&a);
    study.invalidateResults();
    EXPECT_FALSE(study.resultsValid);
    EXPECT_EQ(journal, (std::vector<std::string>{"A changed", "B changed", "C changed", "A changed"}));
    journal.clear();
    study.resultsValid = true;
    // Unlike invalidateResults(), this only sends the notification: four more entries appear and
    // the flag stays true.
    study.notifyObservers();
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_TRUE(study.resultsValid);
}

// A view may register a second view's observer while it is being told.
TEST(TZazudiStudy, AnObserverMayRegisterAnotherWhileBeingTold) {
    struct Registering : study::IZazudiStudyObserver {
        void studyChanged(TZazudiStudy& study) override {
            // Adding 64 observers during one notification would expose a loop that holds iterators
            // into a container that moves its elements as it grows. Repeats are kept, so the study
            // ends with 1 + 64 = 65.
            for (int i = 0; i < 64; ++i) study.addObserver(&late);
        }
        void resultsUpdated(TZazudiStudy&) override {}
        test::CountingObserver late;
    } first;
    TZazudiStudy study;
    study.addObserver(&first);
    study.invalidateResults();
    EXPECT_EQ(study.observers.size(), 65u);
}

struct HourCase {
    const char* name;
    double lastBeatS;
    int hours;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in failures instead
// of its raw bytes.
void PrintTo(const HourCase& row, std::ostream* out) { *out << row.name; }

class TZazudiStudyHours : public ::testing::TestWithParam<HourCase> {};

// Any time past a full hour counts as another hour: 3600.5 s gives 2. Floats near 86400 lie 1/128
// s apart, so 86400.001 collapses to 86400 and gives 24, while 86400.01 stays above it and gives
// 25.
TEST_P(TZazudiStudyHours, FromTheLastBeatRoundedUpInSinglePrecision) {
    test::MemoryBeatList beats;
    beats::TBeat beat;
    beat.time = GetParam().lastBeatS;
    beats.addBeat(beats::TBeat{});
    beats.addBeat(beat);
    TZazudiStudy study;
    study.beatList = &beats;
    EXPECT_EQ(study.getHourCount(), GetParam().hours);
}

INSTANTIATE_TEST_SUITE_P(Rows, TZazudiStudyHours,
                         ::testing::Values(HourCase{"OneHour", 3600.0, 1}, HourCase{"HalfASecondMore", 3600.5, 2},
                                           HourCase{"ADayAndAMillisecond", 86400.001, 24},
                                           HourCase{"ADayAndTenMilliseconds", 86400.01, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TZazudiStudy, SignalHoursComeFromItsLength) {
    TZazudiStudy study;
    // A beat list that exists but holds no beats must give 0 hours, just as a null one does.
    test::MemoryBeatList empty;
    study.beatList = &empty;
    EXPECT_EQ(study.getHourCount(), 0);
    test::MemorySignal day({{}}, 250);
    study.signal = &day;
    // At 250 samples a second, 24 hours are 24 * 3600 * 250 = 21600000 samples; a single sample
    // more starts hour 25.
    day.setLengthForTest(21600000, 0);
    EXPECT_EQ(study.getSignalHourCount(), 24);
    day.setLengthForTest(21600001, 0);
    EXPECT_EQ(study.getSignalHourCount(), 25);
}

TEST(TZazudiStudy, BeatTypeLabelsFollowTheLanguage) {
    test::IsolatedFolders folders;
    auto& translator = platform::translator();
    const std::string previous = translator.language();
    std::string english, spanish;
    translator.setLanguage("en");
    for (int type = 0; type < 6; ++type) english += study::getBeatTypeLabel(type);
    translator.setLanguage("es");
    for (int type = 0; type < 6; ++type) spanish += study::getBeatTypeLabel(type);
    // The translator outlives this test, so the earlier language is put back before the checks.
    // Only types 4 and 5 differ between the two languages, P and U against M and I; numbers
    // outside 0 to 5 give an empty label.
    translator.setLanguage(previous);
    EXPECT_EQ(english, "NVFSPU");
    EXPECT_EQ(spanish, "NVFSMI");
    EXPECT_EQ(study::getBeatTypeLabel(6), "");
    EXPECT_EQ(study::getBeatTypeLabel(-1), "");
}
