#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AnalysisTestSupport.h"
#include "WfdbAnnotations.h"
#include "analysis/THRVAnalysis.h"
#include "beats/TBeat.h"

using namespace zazudi;
using namespace zazudi::analysis;

namespace {

constexpr int kHours = 23;
constexpr double kDayS = 86400.0;

struct Nn {
    double time;      // s, of the beat that ends the interval
    double interval;  // s
    bool hasDifference;
    double difference;  // s, from the interval before in the same chain
};

// Whether an interval between two normal beats is an artefact: outside 0.3-2.0 s, or more than
// 20 % away from the median of the five candidates before it, those more than 10 s back forgotten.
class ArtefactRule {
public:
    bool isArtefact(double rr, double t) {
        if (rr < 0.3 || rr > 2.0) return true;
        if (t - lastTime_ > 10.0) recent_.clear();
        lastTime_ = t;
        std::vector<double> sorted(recent_.begin(), recent_.end());
        recent_.push_back(rr);
        if (recent_.size() > 5) recent_.pop_front();
        if (sorted.empty()) return false;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        return std::fabs(rr - median) > 0.2 * median;
    }

private:
    std::deque<double> recent_;
    double lastTime_ = 0.0;
};

// The NN intervals of the day read straight from the beat list: the RR of a normal beat (class 1,
// labelled N) with an RR above 0 whose predecessor is such a beat too, artefacts left out.
std::vector<Nn> nnIntervals(beats::TBeatList& beatList) {
    std::vector<Nn> nn;
    ArtefactRule rule;
    bool previousNormal = false;
    bool previousNn = false;
    beats::TBeat beat;
    for (int i = 0; beatList.getBeat(i, beat); ++i) {
        const double rr = beat.getValue(beats::TBeat::RR);
        const bool normal = beat.classId == 1 && rr > 0.0;
        const bool isNn = normal && previousNormal && !rule.isArtefact(rr, beat.time);
        if (isNn) nn.push_back({beat.time, rr, previousNn, previousNn ? rr - nn.back().interval : 0.0});
        previousNn = isNn;
        previousNormal = normal;
    }
    return nn;
}

struct Figures {
    double mean = 0.0, sdnn = 0.0, rmssd = 0.0, pnn50 = 0.0;
};

// Two passes in long double: the mean first, then the squared deviations.
Figures figuresOf(const std::vector<Nn>& nn, const std::function<bool(double)>& inPeriod) {
    long double sum = 0.0L;
    long double squares = 0.0L;
    long double differenceSquares = 0.0L;
    int n = 0;
    int differences = 0;
    int large = 0;
    for (const Nn& interval : nn) {
        if (!inPeriod(interval.time)) continue;
        sum += interval.interval;
        ++n;
        if (interval.hasDifference) {
            differenceSquares += static_cast<long double>(interval.difference) * interval.difference;
            ++differences;
            if (std::fabs(interval.difference) > 0.05) ++large;
        }
    }
    const long double mean = sum / n;
    for (const Nn& interval : nn)
        if (inPeriod(interval.time)) squares += (interval.interval - mean) * (interval.interval - mean);
    Figures figures;
    figures.mean = static_cast<double>(mean * 1000);
    figures.sdnn = static_cast<double>(std::sqrt(squares / n) * 1000);
    figures.rmssd = static_cast<double>(std::sqrt(differenceSquares / differences) * 1000);
    figures.pnn50 = 100.0 * large / differences;
    return figures;
}

// The standard deviation of the five-minute mean NN intervals (ms).
double sdannOf(const std::vector<Nn>& nn) {
    std::map<int, std::pair<long double, int>> bins;
    for (const Nn& interval : nn) {
        auto& [sum, count] = bins[static_cast<int>(interval.time / 300.0)];
        sum += interval.interval * 1000.0L;
        ++count;
    }
    long double total = 0.0L;
    for (const auto& [bin, sumCount] : bins) total += sumCount.first / sumCount.second;
    const long double mean = total / bins.size();
    long double squares = 0.0L;
    for (const auto& [bin, sumCount] : bins) {
        const long double d = sumCount.first / sumCount.second - mean;
        squares += d * d;
    }
    return static_cast<double>(std::sqrt(squares / bins.size()));
}

} // namespace

// The 24-hour series nsr001 of the Normal Sinus Rhythm RR Interval Database, as a recording that
// started at 14:00: the default awake period 12:00-18:00 then runs from 79200 s over the end of
// the day to 14400 s, the asleep period 00:00-06:00 from 36000 s to 57600 s.
TEST(HrvNsrDay, TimeDomainMatchesAStraightforwardComputation) {
    const auto record = test::nsr2dbRecord("nsr001");
    ASSERT_TRUE(std::filesystem::exists(record.string() + ".ecg")) << "no nsr2db record at " << record;
    test::BeatStudy study;
    study.addWfdbBeats(record.string() + ".ecg", test::wfdbRecordRate(record.string() + ".hea"));
    ASSERT_EQ(std::ceil(study.beatList().getLastBeatTime() / 3600.0), kHours);

    THRVAnalysis analysis(79200.0, 14400.0, 36000.0, 57600.0);
    analysis.setHourCount(kHours);
    study.run({&analysis});

    const std::vector<Nn> nn = nnIntervals(study.beatList());
    ASSERT_GT(nn.size(), 100000u);
    ASSERT_EQ(analysis.findResult<TTrend>("NN_TREND")->count(), static_cast<int>(nn.size()));

    const auto value = [&](const std::string& key) { return analysis.findResult<TValue>(key)->value; };
    const auto expectFigures = [&](const Figures& expected, const std::string& suffix) {
        EXPECT_NEAR(value("AVGNN" + suffix), expected.mean, 1e-9 * expected.mean) << suffix;
        EXPECT_NEAR(value("SDNN" + suffix), expected.sdnn, 1e-6 * expected.sdnn) << suffix;
        EXPECT_NEAR(value("RMSSD" + suffix), expected.rmssd, 1e-9 * expected.rmssd) << suffix;
        EXPECT_NEAR(value("PNN50" + suffix), expected.pnn50, 1e-9) << suffix;
    };
    const Figures day = figuresOf(nn, [](double) { return true; });
    expectFigures(day, "");
    expectFigures(figuresOf(nn, [](double t) { return t > 79200.0 || t < 14400.0; }), "_AWAKE");
    expectFigures(figuresOf(nn, [](double t) { return t > 36000.0 && t < 57600.0; }), "_ASLEEP");
    EXPECT_NEAR(value("SDANN_IDX"), sdannOf(nn), 1e-6 * sdannOf(nn));

    // A healthy day: figures in the ranges the literature gives for normal subjects.
    EXPECT_GT(day.sdnn, 100.0);
    EXPECT_GT(value("HRV_INDEX"), 15.0);
    EXPECT_GT(value("TINN_INDEX"), 200.0);
    EXPECT_GT(value("LF_POWER"), 0.0);
    EXPECT_GT(value("HF_POWER"), 0.0);
}

// Two days of the database laid end to end (nsr001, then the shared nsr004 a day later) as one
// recording started at 14:00. A clock period is taken on each day it falls in and nowhere else:
// the asleep period on both nights (36000-57600 s and 122400-144000 s), the awake one at either end
// of the first day and across the second. Taken once from its first start, asleep ran on over the
// whole second day.
TEST(HrvNsrDay, PeriodsOfATwoDayRecordingAreTakenOnEachDay) {
    ZAZUDI_SKIP_WITHOUT_SHARED_RECORDS();
    const auto first = test::nsr2dbRecord("nsr001");
    const auto second = test::sharedFolder() / "data" / "nsr2db" / "nsr004";
    for (const auto& record : {first, second})
        ASSERT_TRUE(std::filesystem::exists(record.string() + ".ecg")) << "no nsr2db record at " << record;
    test::BeatStudy study;
    study.addWfdbBeats(first.string() + ".ecg", test::wfdbRecordRate(first.string() + ".hea"));
    study.addWfdbBeats(second.string() + ".ecg", test::wfdbRecordRate(second.string() + ".hea"), kDayS);
    const int hours = static_cast<int>(std::ceil(study.beatList().getLastBeatTime() / 3600.0));
    ASSERT_GT(hours, 40);

    THRVAnalysis analysis(79200.0, 14400.0, 36000.0, 57600.0);
    analysis.setHourCount(hours);
    study.run({&analysis});

    const std::vector<Nn> nn = nnIntervals(study.beatList());
    ASSERT_EQ(analysis.findResult<TTrend>("NN_TREND")->count(), static_cast<int>(nn.size()));
    // Strictly inside the six hours from `from` on some day, as an interval ending on a bound
    // belongs to neither side.
    const auto daily = [](double from) {
        return [from](double t) {
            const double intoPeriod = std::fmod(t - from + kDayS, kDayS);
            return intoPeriod > 0.0 && intoPeriod < 21600.0;
        };
    };
    const auto value = [&](const std::string& key) { return analysis.findResult<TValue>(key)->value; };
    for (const auto& [suffix, from] : {std::pair<std::string, double>{"_AWAKE", 79200.0}, {"_ASLEEP", 36000.0}}) {
        const Figures expected = figuresOf(nn, daily(from));
        EXPECT_NEAR(value("AVGNN" + suffix), expected.mean, 1e-9 * expected.mean) << suffix;
        EXPECT_NEAR(value("SDNN" + suffix), expected.sdnn, 1e-6 * expected.sdnn) << suffix;
        EXPECT_NEAR(value("RMSSD" + suffix), expected.rmssd, 1e-9 * expected.rmssd) << suffix;
    }
}
