#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AnalysisTestSupport.h"
#include "WfdbAnnotations.h"
#include "analysis/THRVAnalysis.h"
#include "beats/TBeat.h"

using namespace zazudi;
using namespace zazudi::analysis;

namespace {

enum class Kind { Value, ValueArray, PointTrend, Average, StDev, Count };

struct Registered {
    std::string key;
    Kind kind;
    std::string caption;
};

// The 65 results: key, class and caption.
std::vector<Registered> registeredResults() {
    std::vector<Registered> results = {
        {"NN_TREND", Kind::PointTrend, ""},
        {"NN_DIFF_TREND", Kind::PointTrend, ""},
        {"AVGNN5_TREND", Kind::Average, ""},
        {"SDNN5_TREND", Kind::StDev, ""},
        {"AVGNN", Kind::Value, "Intervalo NN promedio"},
        {"SDNN", Kind::Value, "SDNN"},
        {"SDANN_IDX", Kind::Value, "Indice SDANN"},
        {"SDNN_IDX", Kind::Value, "Indice SDNN"},
        {"RMSSD", Kind::Value, "RMSSD"},
        {"PNN50", Kind::Value, "PNN50"},
        {"NN_COUNT_PER_HOUR", Kind::Count, "Cantidad de intervalos NN por hora"},
        {"AVGNN_PER_HOUR", Kind::PointTrend, "Intervalo NN promedio por hora"},
        {"SDNN_PER_HOUR", Kind::PointTrend, "SDNN por hora"},
        {"RMSSD_PER_HOUR", Kind::PointTrend, "RMSSD por hora"},
        {"PNN50_PER_HOUR", Kind::PointTrend, "PNN50 por hora"},
        {"HRV_INDEX", Kind::Value, "Indice HRV"},
        {"TINN_INDEX", Kind::Value, "Indice TINN"},
        {"PSD", Kind::ValueArray, ""},
        {"PSD_AWAKE", Kind::ValueArray, ""},
        {"PSD_ASLEEP", Kind::ValueArray, ""},
        {"PSD_PER_HOUR", Kind::ValueArray, ""},
        {"TOTAL_POWER_5MIN_TREND", Kind::PointTrend, ""},
        {"VLF_POWER_5MIN_TREND", Kind::PointTrend, ""},
        {"LF_POWER_5MIN_TREND", Kind::PointTrend, ""},
        {"HF_POWER_5MIN_TREND", Kind::PointTrend, ""},
    };
    for (const std::string period : {"_AWAKE", "_ASLEEP"})
        for (const std::string measure : {"AVGNN", "SDNN", "RMSSD", "PNN50"})
            results.push_back({measure + period, Kind::Value, ""});
    for (const std::string suffix : {"", "_AWAKE", "_ASLEEP", "_PER_HOUR"})
        for (const std::string power : {"TOTAL_POWER", "ULF_POWER", "VLF_POWER", "LF_POWER", "HF_POWER", "LF_NORM",
                                        "HF_NORM", "LF_HF_RATIO"})
            results.push_back({power + suffix, suffix == "_PER_HOUR" ? Kind::PointTrend : Kind::Value, ""});
    return results;
}

bool hasClass(const TResult* result, Kind kind) {
    switch (kind) {
    case Kind::Value: return dynamic_cast<const TValue*>(result) != nullptr;
    case Kind::ValueArray: return dynamic_cast<const TValueArray*>(result) != nullptr;
    case Kind::PointTrend:
        return dynamic_cast<const TTrend*>(result) != nullptr && dynamic_cast<const TGroupTrend*>(result) == nullptr;
    case Kind::Average: return dynamic_cast<const TAvgGroupTrend*>(result) != nullptr;
    case Kind::StDev: return dynamic_cast<const TStDevGroupTrend*>(result) != nullptr;
    case Kind::Count: return dynamic_cast<const TCountGroupTrend*>(result) != nullptr;
    }
    return false;
}

// The time-domain and spectral values of the whole recording and the two periods.
std::vector<std::string> valueKeys() {
    std::vector<std::string> keys;
    for (const Registered& result : registeredResults())
        if (result.kind == Kind::Value) keys.push_back(result.key);
    return keys;
}

} // namespace

class THRVAnalysisTest : public ::testing::Test {
protected:
    explicit THRVAnalysisTest(double awakeStart = 79200.0, double awakeEnd = 14400.0, double asleepStart = 36000.0,
                              double asleepEnd = 57600.0)
        : analysis_(awakeStart, awakeEnd, asleepStart, asleepEnd) {
        analysis_.setHourCount(1);
    }

    double value(const std::string& key) const { return analysis_.findResult<TValue>(key)->value; }
    const TTrend& trend(const std::string& key) const { return *analysis_.findResult<TTrend>(key); }
    const std::vector<double>& array(const std::string& key) const {
        return analysis_.findResult<TValueArray>(key)->values;
    }
    std::vector<double> nn() const { return trend("NN_TREND").yValues; }
    void run() { study_.run({&analysis_}); }

    // Normal beats from t spaced by the intervals (s): the first gives no NN interval.
    double addNormal(double t, const std::vector<double>& intervals) {
        study_.add('N', t);
        for (const double interval : intervals) study_.add('N', t += interval);
        return t;
    }

    test::BeatStudy study_;
    THRVAnalysis analysis_;
};

TEST_F(THRVAnalysisTest, RegistersItsSixtyFiveResultsWithTheirClassesAndCaptions) {
    const std::vector<Registered> expected = registeredResults();
    ASSERT_EQ(expected.size(), 65u);
    EXPECT_EQ(analysis_.results.size(), 65u);
    int captions = 0;
    for (const Registered& result : expected) {
        const auto found = analysis_.results.find(result.key);
        ASSERT_NE(found, analysis_.results.end()) << result.key;
        EXPECT_TRUE(hasClass(found->second, result.kind)) << result.key;
        EXPECT_EQ(found->second->caption, result.caption) << result.key;
        EXPECT_EQ(found->second->tag, 0) << result.key;
        captions += result.caption.empty() ? 0 : 1;
    }
    EXPECT_EQ(captions, 13);

    // Before the first run: zeros, empty series and arrays.
    EXPECT_EQ(value("AVGNN"), 0.0);
    EXPECT_EQ(trend("NN_TREND").count(), 0);
    EXPECT_TRUE(array("PSD").empty());
    EXPECT_EQ(trend("AVGNN5_TREND").count(), 0);
}

TEST_F(THRVAnalysisTest, KeepsItsPeriodBoundsAsGiven) {
    THRVAnalysis unreadable(0.0, 0.0, 36000.0, 57600.0);
    EXPECT_EQ(unreadable.getAwakeStart(), 0.0);
    EXPECT_EQ(unreadable.getAwakeEnd(), 0.0);
    EXPECT_EQ(unreadable.getAsleepStart(), 36000.0);
    EXPECT_EQ(unreadable.getAsleepEnd(), 57600.0);
}

TEST_F(THRVAnalysisTest, EachRunSizesItsBinsFromTheHourCount) {
    analysis_.setHourCount(24);
    EXPECT_TRUE(array("PSD_PER_HOUR").empty());  // nothing changes before the run
    analysis_.beginAnalysis();
    for (const char* key : {"AVGNN5_TREND", "SDNN5_TREND"}) {
        EXPECT_EQ(trend(key).count(), 288) << key;
        EXPECT_EQ(trend(key).x(1), 300.0) << key;
    }
    EXPECT_EQ(trend("NN_COUNT_PER_HOUR").count(), 24);
    EXPECT_EQ(trend("NN_COUNT_PER_HOUR").x(1), 3600.0);
    EXPECT_EQ(array("PSD_PER_HOUR"), std::vector<double>(25 * 256, 0.0));
    for (const char* key : {"PSD", "PSD_AWAKE", "PSD_ASLEEP"}) EXPECT_EQ(array(key), std::vector<double>(256, 0.0));

    analysis_.setHourCount(0);
    analysis_.beginAnalysis();
    EXPECT_EQ(trend("AVGNN5_TREND").count(), 0);
    EXPECT_EQ(trend("NN_COUNT_PER_HOUR").count(), 0);
    EXPECT_EQ(array("PSD_PER_HOUR").size(), 256u);
}

TEST_F(THRVAnalysisTest, AnIntervalIsNnOnlyBetweenTwoNormalBeats) {
    addNormal(10.0, {0.80, 0.82, 0.85});  // the first beat has no RR: two NN intervals
    study_.add('V', 13.0);                 // breaks the chain: its RR and the next are not NN
    addNormal(13.9, {0.8});                // the second gives one NN and no difference
    for (const char kind : {'0', 'L', '?', 'S'}) {
        study_.add(kind, study_.beatList().getLastBeatTime() + 1.0);
        addNormal(study_.beatList().getLastBeatTime() + 1.0, {0.75});
    }
    beats::TBeat withoutRr = study_.make('N', 30.0);
    withoutRr.setValue(beats::TBeat::RR, 0.0);  // a normal beat without an RR breaks it too
    study_.append(withoutRr);
    addNormal(30.9, {0.85, 0.9});
    run();

    const std::vector<double> expected = {0.82, 0.85, 0.8, 0.75, 0.75, 0.75, 0.75, 0.85, 0.9};
    ASSERT_EQ(nn().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(nn()[i], expected[i], 1e-9) << i;
    EXPECT_NEAR(trend("NN_TREND").x(0), 10.8 + 0.82, 1e-9);  // the time of the beat that ends it

    // Differences only between consecutive NN intervals of one chain.
    const TTrend& diffs = trend("NN_DIFF_TREND");
    ASSERT_EQ(diffs.count(), 2);
    EXPECT_NEAR(diffs.y(0), 0.03, 1e-9);
    EXPECT_EQ(diffs.x(0), trend("NN_TREND").x(1));
    EXPECT_NEAR(diffs.y(1), 0.05, 1e-9);
    EXPECT_EQ(diffs.x(1), trend("NN_TREND").x(8));

    EXPECT_EQ(trend("NN_COUNT_PER_HOUR").y(0), 9.0);
    EXPECT_NEAR(trend("AVGNN5_TREND").y(0), 7220.0 / 9, 1e-9);  // milliseconds
}

TEST_F(THRVAnalysisTest, OneNnIntervalGivesZerosAndAZeroPointPerHour) {
    analysis_.setHourCount(2);
    addNormal(10.0, {0.8, 0.8});
    run();
    EXPECT_EQ(trend("NN_TREND").count(), 1);
    for (const std::string& key : valueKeys()) EXPECT_EQ(value(key), 0.0) << key;
    for (const std::string measure : {"AVGNN", "SDNN", "RMSSD", "PNN50", "TOTAL_POWER", "ULF_POWER", "VLF_POWER",
                                      "LF_POWER", "HF_POWER", "LF_NORM", "HF_NORM", "LF_HF_RATIO"}) {
        const TTrend& perHour = trend(measure + "_PER_HOUR");
        ASSERT_EQ(perHour.count(), 2) << measure;
        EXPECT_EQ(perHour.x(1), 3600.0);
        EXPECT_EQ(perHour.y(0) + perHour.y(1), 0.0) << measure;
    }
    EXPECT_EQ(array("PSD"), std::vector<double>(256, 0.0));
    EXPECT_EQ(array("PSD_PER_HOUR"), std::vector<double>(3 * 256, 0.0));
    EXPECT_EQ(trend("TOTAL_POWER_5MIN_TREND").count(), 0);
}

TEST_F(THRVAnalysisTest, AnIntervalEndingOnAnHourBoundaryBelongsToNeitherHour) {
    analysis_.setHourCount(2);
    addNormal(3596.3, {0.9, 0.9, 0.9, 1.0, 0.95, 0.95});  // the 1.0 ends exactly at 3600 s
    run();
    EXPECT_NEAR(trend("AVGNN_PER_HOUR").y(0), 900.0, 1e-9);
    EXPECT_NEAR(trend("AVGNN_PER_HOUR").y(1), 950.0, 1e-9);
    EXPECT_NEAR(value("AVGNN"), 940.0, 1e-9);
    EXPECT_EQ(trend("NN_COUNT_PER_HOUR").y(1), 3.0);  // the bins are half-open: 3600 s is in hour 1

    // With one hour the interval at 3600 s is outside the whole recording as well.
    analysis_.setHourCount(1);
    run();
    EXPECT_NEAR(value("AVGNN"), 900.0, 1e-9);
}

// Three groups of normal beats, each after a ventricular one: around 1000 s, 40000 s and 76000 s.
class THRVAnalysisPeriodTest : public THRVAnalysisTest {
protected:
    THRVAnalysisPeriodTest() : THRVAnalysisTest(79200.0, 14400.0, 75600.0, 10800.0) {
        analysis_.setHourCount(22);
        addNormal(999.2, {0.8, 0.8, 0.8, 0.8, 0.8, 0.8});
        study_.add('V', 39999.5);
        addNormal(40000.0, {1.0, 1.0, 1.0, 1.0, 1.0});
        study_.add('V', 75999.5);
        addNormal(76000.0, {0.6, 0.6, 0.6, 0.6, 0.6});
    }
};

TEST_F(THRVAnalysisPeriodTest, AWrappedPeriodTakesTheEndAndTheBeginningOfTheRecording) {
    run();
    EXPECT_NEAR(value("AVGNN"), 800.0, 1e-9);
    EXPECT_NEAR(value("AVGNN_ASLEEP"), 700.0, 1e-9);  // 75600 s on, then up to 10800 s
    EXPECT_NEAR(value("SDNN_ASLEEP"), 100.0, 1e-9);
    EXPECT_NEAR(value("RMSSD_ASLEEP"), 0.0, 1e-9);
    EXPECT_EQ(value("TOTAL_POWER_ASLEEP"), 0.0);  // seconds of intervals hold no spectrum
}

TEST_F(THRVAnalysisPeriodTest, AWrappedPeriodThatStartsAfterTheRecordingTakesOnlyItsBeginning) {
    // Awake from 79200 s (after the last beat) to 14400 s: the first group alone. Counting the
    // missing "after" side as the last interval would mix in a 0.6 s interval.
    run();
    EXPECT_NEAR(value("AVGNN_AWAKE"), 800.0, 1e-9);
    EXPECT_NEAR(value("SDNN_AWAKE"), 0.0, 1e-3);
    EXPECT_EQ(trend("NN_TREND").count(), 15);
}

TEST_F(THRVAnalysisTest, AnArtefactIsNoNnIntervalAndNoDifferenceIsFormedAcrossIt) {
    // A premature beat taken for normal (0.5 s, then a 1.1 s pause), then a true step of the rate
    // from 0.8 s to 0.6 s, which the reference follows after three intervals.
    addNormal(10.0, {0.8, 0.8, 0.8, 0.8, 0.8, 0.5, 1.1, 0.8, 0.8, 0.6, 0.6, 0.6, 0.6, 0.6});
    run();
    const std::vector<double> expected = {0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.6, 0.6};
    ASSERT_EQ(nn().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(nn()[i], expected[i], 1e-9) << i;
    const TTrend& diffs = trend("NN_DIFF_TREND");
    ASSERT_EQ(diffs.count(), 5);  // none for the first after each gap
    for (int i = 0; i < diffs.count(); ++i) EXPECT_NEAR(diffs.y(i), 0.0, 1e-9) << i;
    EXPECT_NEAR(value("RMSSD"), 0.0, 1e-6);

    // Ten minutes later the reference starts afresh: 1.0 s is no artefact there, while the
    // interval of ten minutes before it is no NN interval at all.
    addNormal(620.0, {1.0, 1.0});
    run();
    EXPECT_NEAR(nn().back(), 1.0, 1e-9);
    EXPECT_EQ(nn().size(), expected.size() + 2);
}

// Two days from 14:00: asleep 00:00-06:00 is 36000-57600 s and again a day later; the afternoon
// between them is not asleep.
TEST_F(THRVAnalysisTest, APeriodIsTakenOnEveryDayOfALongRecording) {
    THRVAnalysis twoDays(79200.0, 14400.0, 36000.0, 57600.0);
    twoDays.setHourCount(48);
    addNormal(40000.0, std::vector<double>(10, 0.9));
    addNormal(70000.0, std::vector<double>(10, 0.5));
    addNormal(40000.0 + 86400.0, std::vector<double>(10, 1.1));
    study_.run({&twoDays});
    // Nine intervals of the first night (its first beat has no RR), ten of the second.
    EXPECT_NEAR(twoDays.findResult<TValue>("AVGNN_ASLEEP")->value, (9 * 900.0 + 10 * 1100.0) / 19, 1e-9);
    EXPECT_NEAR(twoDays.findResult<TValue>("AVGNN_AWAKE")->value, 0.0, 1e-9);
}

TEST_F(THRVAnalysisTest, AnEmptyPeriodLeavesItsValuesAtZero) {
    THRVAnalysis equalBounds(7200.0, 7200.0, 0.0, 3600.0);
    equalBounds.setHourCount(1);
    addNormal(10.0, {0.8, 0.9, 0.7, 0.8});
    study_.run({&equalBounds});
    for (const std::string measure : {"AVGNN", "SDNN", "RMSSD", "PNN50", "TOTAL_POWER", "LF_NORM"}) {
        EXPECT_EQ(equalBounds.findResult<TValue>(measure + "_AWAKE")->value, 0.0) << measure;
        EXPECT_EQ(equalBounds.findResult<TValue>(measure + "_ASLEEP")->value,
                  equalBounds.findResult<TValue>(measure)->value)
            << measure;
    }
    EXPECT_EQ(equalBounds.findResult<TValueArray>("PSD_AWAKE")->values, std::vector<double>(256, 0.0));
}

TEST_F(THRVAnalysisTest, EqualIntervalsGiveNoPowerAndTheNarrowestTriangle) {
    addNormal(1.0, std::vector<double>(301, 0.8));
    run();
    ASSERT_EQ(trend("NN_TREND").count(), 300);
    EXPECT_NEAR(value("AVGNN"), 800.0, 1e-9);
    EXPECT_EQ(value("HRV_INDEX"), 1.0);
    EXPECT_EQ(value("TINN_INDEX"), 15.0);

    for (const double bin : array("PSD")) EXPECT_NEAR(bin, 0.0, 1e-12);
    EXPECT_NEAR(value("TOTAL_POWER"), 0.0, 1e-6);
    EXPECT_EQ(value("LF_HF_RATIO"), 0.0);

    // The hour's spectrum is the recording's; the spare hour stays 0.
    const std::vector<double>& perHour = array("PSD_PER_HOUR");
    ASSERT_EQ(perHour.size(), 512u);
    EXPECT_EQ(std::vector<double>(perHour.begin(), perHour.begin() + 256), array("PSD"));
    EXPECT_EQ(std::vector<double>(perHour.begin() + 256, perHour.end()), std::vector<double>(256, 0.0));
    EXPECT_EQ(trend("HF_POWER_PER_HOUR").y(0), value("HF_POWER"));

    // Twelve five-minute points; the 300 intervals all end in the first window (by 241.8 s).
    const TTrend& fiveMinutes = trend("HF_POWER_5MIN_TREND");
    ASSERT_EQ(fiveMinutes.count(), 12);
    EXPECT_EQ(fiveMinutes.y(0), value("HF_POWER"));
    EXPECT_EQ(fiveMinutes.x(11), 3300.0);
    for (int j = 1; j < 12; ++j) EXPECT_EQ(fiveMinutes.y(j), 0.0);
}

TEST_F(THRVAnalysisTest, ASecondRunGivesTheSameResults) {
    analysis_.setHourCount(2);
    double t = 5.0;
    std::vector<double> intervals;
    for (int i = 0; i < 6000; ++i) intervals.push_back(0.8 + 0.1 * std::sin(i * 0.3) + 0.05 * std::cos(i * 0.07));
    addNormal(t, intervals);
    run();
    std::map<std::string, double> first;
    for (const std::string& key : valueKeys()) first[key] = value(key);
    const std::vector<double> psd = array("PSD_PER_HOUR");
    const int nnCount = trend("NN_TREND").count();
    EXPECT_GT(first["SDANN_IDX"], 0.0);
    EXPECT_GT(first["SDNN_IDX"], 0.0);
    EXPECT_GT(first["TINN_INDEX"], 0.0);

    run();
    for (const std::string& key : valueKeys()) EXPECT_EQ(value(key), first[key]) << key;
    EXPECT_EQ(array("PSD_PER_HOUR"), psd);
    EXPECT_EQ(trend("NN_TREND").count(), nnCount);
    EXPECT_EQ(trend("SDNN_PER_HOUR").count(), 2);
    EXPECT_EQ(trend("TOTAL_POWER_5MIN_TREND").count(), 24);
}

namespace {

// A beat among normal ones whose two intervals must both stay out of the NN series.
struct BrokenChainCase {
    std::string name;
    char kind;           // the beat's class letter (AnalysisTestSupport.h)
    bool pacemakerPulse; // a pacemaker pulse was found in the beat
    bool premature;      // 0.45 s after the beat before instead of 0.84 s, with a compensating pause
};

void PrintTo(const BrokenChainCase& row, std::ostream* out) { *out << row.name; }

class THRVAnalysisChain : public THRVAnalysisTest, public testing::WithParamInterface<BrokenChainCase> {};

} // namespace

TEST_P(THRVAnalysisChain, LeavesOutBothIntervalsOfABeatThatIsNotNormal) {
    const BrokenChainCase& c = GetParam();
    // Intervals 0.80, 0.80, 0.82, then 0.84 and 0.86 around the beat, then 0.88 and 0.90. The
    // first interval is no NN interval: the beat that starts it has no RR of its own.
    addNormal(9.20, {0.80, 0.80, 0.82});
    beats::TBeat middle = study_.make(c.kind, c.premature ? 12.07 : 12.46);
    if (c.pacemakerPulse) middle.setValue(beats::TBeat::PacemakerPulse, 12.46 * 250.0);
    study_.append(middle);
    addNormal(13.32, {0.88, 0.90});
    run();

    const TTrend& nnTrend = trend("NN_TREND");
    const std::vector<double> expectedTimes = {10.80, 11.62, 14.20, 15.10};
    const std::vector<double> expectedNn = {0.80, 0.82, 0.88, 0.90};
    ASSERT_EQ(nnTrend.count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(nnTrend.x(i), expectedTimes[static_cast<std::size_t>(i)], 1e-9) << i;
        EXPECT_NEAR(nnTrend.y(i), expectedNn[static_cast<std::size_t>(i)], 1e-9) << i;
    }
    // One difference on each side of the beat, none across it.
    const TTrend& diffs = trend("NN_DIFF_TREND");
    const std::vector<double> expectedDiffTimes = {11.62, 15.10};
    const std::vector<double> expectedDiffs = {0.02, 0.02};
    ASSERT_EQ(diffs.count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(diffs.x(i), expectedDiffTimes[static_cast<std::size_t>(i)], 1e-9) << i;
        EXPECT_NEAR(diffs.y(i), expectedDiffs[static_cast<std::size_t>(i)], 1e-9) << i;
    }
    EXPECT_EQ(trend("NN_COUNT_PER_HOUR").y(0), 4.0);
}

INSTANTIATE_TEST_SUITE_P(
    THRVAnalysis, THRVAnalysisChain,
    testing::Values(BrokenChainCase {"PacedClass", 'P', true, false},
                    // A paced class that lost its pulses (an older beat file) is still paced.
                    BrokenChainCase {"PacedClassWithoutPulse", 'P', false, false},
                    // Paced beats and fusions of paced and normal beats in a class labelled
                    // normal by hand: the pulse in the beat decides.
                    BrokenChainCase {"PacedBeatInANormalClass", 'N', true, false},
                    BrokenChainCase {"Ventricular", 'V', false, false},
                    BrokenChainCase {"FusionOfVentricularAndNormal", 'F', false, false},
                    BrokenChainCase {"Supraventricular", 'S', false, false},
                    BrokenChainCase {"Unknown", 'U', false, false},
                    BrokenChainCase {"Unclassified", '0', false, false},
                    // A premature beat taken for normal: the artefact test leaves out both.
                    BrokenChainCase {"ArtefactTakenForNormal", 'N', false, true}),
    [](const testing::TestParamInfo<BrokenChainCase>& info) { return info.param.name; });

// Record 102 is paced throughout but for some normal beats. Labelled as a study without a paced
// class would be (every paced beat and fusion of paced and normal in the normal class, with its
// pulse), its NN series keeps only the intervals between two beats the reference calls normal.
TEST_F(THRVAnalysisTest, APacedRecordGivesOnlyTheIntervalsBetweenItsSinusBeats) {
    ZAZUDI_SKIP_WITHOUT_SHARED_RECORDS();
    const std::filesystem::path record = test::mitdbRecord("102");
    const double rate = test::wfdbRecordRate(record.string() + ".hea");
    std::set<double> sinusPairEnds;  // the second beat of two consecutive sinus beats
    bool previousSinus = false;
    for (const test::WfdbAnnotation& annotation : test::readWfdbAnnotations(record.string() + ".atr")) {
        if (!test::isWfdbBeat(annotation.code)) continue;
        const double t = static_cast<double>(annotation.sample) / rate;
        // N L R B e j n, the reference's normal beats; / and f, paced and fused with a paced beat.
        const int code = annotation.code;
        const bool sinus = code == 1 || code == 2 || code == 3 || code == 25 || code == 11 || code == 34 ||
                           code == 35;
        const bool paced = code == 12 || code == 38;
        beats::TBeat beat = study_.make(sinus || paced ? 'N' : 'V', t);
        if (paced) beat.setValue(beats::TBeat::PacemakerPulse, static_cast<double>(annotation.sample));
        study_.append(beat);
        if (sinus && previousSinus) sinusPairEnds.insert(t);
        previousSinus = sinus;
    }
    ASSERT_GT(sinusPairEnds.size(), 20u);
    run();

    const TTrend& nnTrend = trend("NN_TREND");
    EXPECT_GT(nnTrend.count(), 0);
    EXPECT_LE(static_cast<std::size_t>(nnTrend.count()), sinusPairEnds.size());
    // The beat file keeps times in whole milliseconds.
    for (int i = 0; i < nnTrend.count(); ++i) {
        const auto nearest = sinusPairEnds.lower_bound(nnTrend.x(i) - 0.001);
        EXPECT_TRUE(nearest != sinusPairEnds.end() && *nearest <= nnTrend.x(i) + 0.001)
            << "NN interval ending at " << nnTrend.x(i);
    }
}
