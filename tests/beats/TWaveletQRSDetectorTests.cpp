#include "beats/TWaveletQRSDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "BeatTestSupport.h"
#include "DetectionTestSupport.h"
#include "beats/TECGWaveletTransform.h"

namespace zazudi::beats {
namespace {

using BeatData = TQRSDetector::BeatData;

constexpr int kBlock = 4096;
constexpr int kRate = 250;
constexpr double kAmplitude = 100.0;

// A scale of whole blocks made of straight lines between knots, 0 elsewhere.
class Scale {
public:
    explicit Scale(int blocks) : values_(static_cast<std::size_t>(blocks) * kBlock, 0.0) {}

    void addKnots(const std::vector<std::pair<int, double>>& knots) { test::drawLines(values_, 0, knots); }
    void addQrs(int c, double amplitude = kAmplitude) { test::drawQrs(values_, 0, c, amplitude); }
    template <typename F>
    void fill(F value) {
        for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = value(static_cast<int>(i));
    }
    const std::vector<double>& values() const { return values_; }

private:
    std::vector<double> values_;
};

// A single-channel detector over given scales 2^2, 2^3 and 2^4 (the same unless told), driven
// block by block: the records it reports, with absolute positions.
class GivenScales {
public:
    GivenScales(const Scale& w1, const Scale& w2, const Scale& w3)
        : transform_({w1.values()}, {w2.values()}, {w3.values()},
                     {std::vector<signed char>(w1.values().size(), 0)}),
          signal_({std::vector<signed char>(w1.values().size(), 0)}), detector_(&transform_) {
        detector_.begin(&signal_, 0.0, 0.0, -1);
    }
    explicit GivenScales(const Scale& w) : GivenScales(w, w, w) {}

    std::vector<BeatData> detect(int blocks) {
        std::vector<BeatData> found;
        std::vector<BeatData> out(kBlock);
        for (int block = 0; block < blocks; ++block) {
            const int n = detector_.detectBlock(0, block, out.data());
            for (int i = 0; i < n; ++i) {
                BeatData record = out[static_cast<std::size_t>(i)];
                record.fiducial += block * kBlock;
                found.push_back(record);
            }
        }
        return found;
    }
    std::vector<int> fiducials(int blocks) {
        std::vector<int> result;
        for (const BeatData& record : detect(blocks)) result.push_back(record.fiducial);
        return result;
    }
    TWaveletQRSDetector& detector() { return detector_; }

private:
    test::GivenTransform transform_;
    test::ArraySignal<signed char> signal_;
    TWaveletQRSDetector detector_;
};

std::vector<int> regularCrossings(int first, int interval, int count) {
    std::vector<int> result;
    for (int i = 0; i < count; ++i) result.push_back(first + i * interval);
    return result;
}

TEST(TWaveletQRSDetector, ReportsEachBeatWhenTheNextIsAccepted) {
    Scale w(2);
    const auto crossings = regularCrossings(300, 200, 35);
    for (int c : crossings) w.addQrs(c);
    GivenScales given(w);
    // The fiducial is the first sample past the zero crossing; the last beat is never reported.
    std::vector<int> expected;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) expected.push_back(crossings[i] + 1);
    EXPECT_EQ(given.fiducials(2), expected);
}

struct PairCase {
    const char* name;
    int distance;  // between the two maxima of the middle QRS
    bool found;
};

class PairingLimit : public testing::TestWithParam<PairCase> {};

TEST_P(PairingLimit, OppositeMaximaFormAQrsOnlyWithin150Ms) {
    Scale w(1);
    for (int c : regularCrossings(300, 200, 10)) {
        if (c == 1300) {
            const int d = GetParam().distance;
            w.addKnots({{c - 4, 0.0}, {c, -kAmplitude}, {c + d, kAmplitude}, {c + d + 4, 0.0}});
        } else {
            w.addQrs(c);
        }
    }
    GivenScales given(w);
    const auto found = given.fiducials(1);
    const bool middle = std::any_of(found.begin(), found.end(), [](int f) { return f > 1250 && f < 1400; });
    EXPECT_EQ(middle, GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Rows, PairingLimit,
                         testing::Values(PairCase{"ThirtySevenApart", 37, true}, PairCase{"ThirtyEightApart", 38, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefractoryCase {
    const char* name;
    int crossingAfter;  // samples from the beat's fiducial to the second complex's
    bool found;
};

class Refractory : public testing::TestWithParam<RefractoryCase> {};

TEST_P(Refractory, ASecondComplexTooSoonIsRefused) {
    // A beat whose fiducial is at c + 7, then an upright complex whose maxima stand more than
    // 0.2 s from the beat's own (so that both survive) but whose fiducial follows soon after.
    Scale w(1);
    const int c = 1300;
    for (int position : regularCrossings(300, 200, 10)) {
        if (position == c) {
            const int second = c + 7 + GetParam().crossingAfter - 1;
            w.addKnots({{c - 24, 0.0}, {c - 20, -kAmplitude}, {c + 6, 0.0}, {c + 8, kAmplitude}, {c + 12, 0.0},
                        {c + 27, 0.0}, {c + 31, -kAmplitude}, {second, 0.0}, {c + 59, kAmplitude}, {c + 63, 0.0}});
        } else if (position != c + 200) {
            w.addQrs(position);
        }
    }
    GivenScales given(w);
    const auto found = given.fiducials(1);
    EXPECT_NE(std::find(found.begin(), found.end(), c + 7), found.end());
    const bool second = std::find(found.begin(), found.end(), c + 7 + GetParam().crossingAfter) != found.end();
    EXPECT_EQ(second, GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Rows, Refractory,
                         testing::Values(RefractoryCase{"At140Ms", 35, false}, RefractoryCase{"At152Ms", 38, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SearchBackCase {
    const char* name;
    int gap;  // samples between the two clear beats around the weak one
    bool weakFound;
};

class SearchBack : public testing::TestWithParam<SearchBackCase> {};

TEST_P(SearchBack, ALongGapIsSearchedAgainWithLowerThresholds) {
    // Beats 0.8 s apart, then a gap holding a QRS that is weak on scale 2^2 only: below the
    // block's threshold, above 0.7 of it.
    const int gap = GetParam().gap;
    Scale w1(1);
    Scale w23(1);
    const auto crossings = regularCrossings(300, 200, 12);
    const int last = crossings.back();
    for (int c : crossings) {
        w1.addQrs(c);
        w23.addQrs(c);
    }
    for (int c : {last + gap, last + gap + 200, last + gap + 400}) {
        w1.addQrs(c);
        w23.addQrs(c);
    }
    double sum = 0.0;
    for (int i = 0; i < kBlock; ++i) sum += w1.values()[static_cast<std::size_t>(i)] * w1.values()[static_cast<std::size_t>(i)];
    const double threshold = 1.25 * std::sqrt(sum / (kBlock + 1));
    const int weak = last + gap / 2;
    w1.addQrs(weak, 0.85 * threshold);
    w23.addQrs(weak);
    GivenScales given(w1, w23, w23);
    const auto found = given.fiducials(1);
    const auto at = std::find(found.begin(), found.end(), weak + 1);
    EXPECT_EQ(at != found.end(), GetParam().weakFound);
    // Found or not, the beat after the gap is there, after the weak one.
    const auto after = std::find(found.begin(), found.end(), last + gap + 1);
    ASSERT_NE(after, found.end());
    if (at != found.end()) {
        EXPECT_LT(at, after);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SearchBack,
                         testing::Values(SearchBackCase{"GapOf1200MsIsSearched", 300, true},
                                         SearchBackCase{"GapOf1000MsIsNot", 250, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AverageCase {
    const char* name;
    int interval;  // samples from the last regular beat to the added one
    bool entersTheAverage;
};

class AverageRR : public testing::TestWithParam<AverageCase> {};

TEST_P(AverageRR, FollowsOnlyIntervalsNearIt) {
    const auto crossings = regularCrossings(300, 200, 15);
    auto averageAfter = [&](bool withAdded) {
        Scale w(2);
        for (int c : crossings) w.addQrs(c);
        if (withAdded) w.addQrs(crossings.back() + GetParam().interval);
        GivenScales given(w);
        given.detect(1);
        return given.detector().getChannelState(0).averageRRS;
    };
    const double before = averageAfter(false);
    const double g = GetParam().interval / static_cast<double>(kRate);
    const double expected = GetParam().entersTheAverage ? 0.8 * before + 0.2 * g : before;
    EXPECT_NEAR(before, 0.8, 0.01);
    EXPECT_DOUBLE_EQ(averageAfter(true), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, AverageRR,
                         testing::Values(AverageCase{"Interval900Ms", 225, true}, AverageCase{"Interval1200Ms", 300, false},
                                         AverageCase{"Interval500Ms", 125, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct QualityCase {
    const char* name;
    int beats;
    int rejected;
    int quality;
};

class BlockQuality : public testing::TestWithParam<QualityCase> {};

TEST_P(BlockQuality, FollowsTheDiscardedMarksPerBeat) {
    EXPECT_EQ(TWaveletQRSDetector::blockQuality(GetParam().beats, GetParam().rejected), GetParam().quality);
}

INSTANTIATE_TEST_SUITE_P(Rows, BlockQuality,
                         testing::Values(QualityCase{"Ratio8", 5, 45, 3}, QualityCase{"Ratio14", 5, 75, 2},
                                         QualityCase{"Ratio24", 5, 125, 1}, QualityCase{"Ratio10", 5, 55, 2},
                                         QualityCase{"FourBeats", 4, 4, 3}, QualityCase{"ThreeBeats", 3, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TWaveletQRSDetector, SetsTheManyMarksFlagAboveFourBeats) {
    for (int count : {5, 6}) {
        Scale w(1);
        for (int c : regularCrossings(300, 200, count)) w.addQrs(c);
        GivenScales given(w);
        given.detect(1);
        EXPECT_EQ(given.detector().hasManyMarks(0), count - 1 > 4) << count;
        EXPECT_EQ(given.detector().getQuality(0), 3) << count;
    }
}

TEST(TWaveletQRSDetector, AQuietChannelGivesNoBeats) {
    // Scales whose RMS stays below 1.365 on 2^2 and 2^3: thresholds below 256 / 150.
    Scale w(3);
    w.fill([](int i) { return 1.3 * std::sin(i * 0.7); });
    GivenScales given(w);
    EXPECT_TRUE(given.detect(3).empty());
    EXPECT_EQ(given.detector().getQuality(0), 0);
    EXPECT_FALSE(given.detector().hasManyMarks(0));
}

TEST(TWaveletQRSDetector, AFlatBlockForgetsTheLastBeat) {
    Scale w(3);
    for (int c : regularCrossings(300, 200, 15)) w.addQrs(c);
    for (int c : regularCrossings(2 * kBlock + 300, 200, 15)) w.addQrs(c);
    GivenScales given(w);
    const auto found = given.fiducials(3);
    // The last beat before the flat block is never reported; detection resumes after it.
    EXPECT_EQ(std::count_if(found.begin(), found.end(), [](int f) { return f < kBlock; }), 14);
    EXPECT_EQ(std::count_if(found.begin(), found.end(), [](int f) { return f > 2 * kBlock; }), 14);
}

TEST(TWaveletQRSDetector, AFlatBlockStartsTheSearchAfresh) {
    Scale w(3);
    for (int c : regularCrossings(300, 200, 15)) w.addQrs(c);
    GivenScales given(w);
    given.detect(2);
    const auto& state = given.detector().getChannelState(0);
    EXPECT_EQ(state.averageRRS, 0.75);
    EXPECT_FALSE(state.hasLastR);
    EXPECT_FALSE(state.pending);
    EXPECT_FALSE(state.hasTEnd);
}

// Every channel of the recording through the transform and the whole detector, as processing runs it.
void detectAll(signal::TSignal& recording, TBeatList& list) {
    TECGWaveletTransform transform(&recording);
    TWaveletQRSDetector detector(&transform);
    detector.setBeatList(&list);
    detector.begin(&recording, 0.0, 0.0, -1);
    while (detector.getCurrentTime() < recording.getDuration()) detector.processNextBlock();
    detector.finish();
}

class SyntheticEcg : public testing::TestWithParam<int> {};

TEST_P(SyntheticEcg, IsFoundThroughTheTransformToItsLastWholeBlock) {
    // Three channels of bell-shaped QRS complexes every 0.8 s, one inverted, below half the 8-bit
    // range (so that no window is examined for saturation); the recording ends with a partial
    // block of the given length, which reads as zeros.
    const int wholeBlocks = 3;
    const int length = wholeBlocks * kBlock + GetParam();
    const std::vector<int> heights = {60, 45, -50};
    std::vector<std::vector<signed char>> channels(3, std::vector<signed char>(static_cast<std::size_t>(length), 0));
    std::vector<int> peaks;
    for (int peak = 400; peak + 200 < wholeBlocks * kBlock; peak += 200) {
        peaks.push_back(peak);
        for (std::size_t c = 0; c < 3; ++c) {
            for (int d = -15; d <= 15; ++d) {
                channels[c][static_cast<std::size_t>(peak + d)] = static_cast<signed char>(heights[c] * std::exp(-d * d / 32.0));
            }
        }
    }
    test::ArraySignal<signed char> signal(channels);
    test::MemoryBeatList list;
    detectAll(signal, list);

    // Every beat but the last, which is never delineated.
    ASSERT_EQ(list.getCount(), static_cast<int>(peaks.size()) - 1);
    TBeat beat;
    for (int i = 0; i < list.getCount(); ++i) {
        list.getBeat(i, beat);
        EXPECT_LE(std::abs(peaks[static_cast<std::size_t>(i)] - beat.getMeasure(0, TBeat::Fiducial) * kRate), 2.0) << i;
        EXPECT_EQ(beat.getMeasure(0, TBeat::QrsPolarity), 1.0) << "beat " << i;
        EXPECT_EQ(beat.getMeasure(2, TBeat::QrsPolarity), -1.0) << "beat " << i;
        EXPECT_TRUE(beat.hasMeasure(1, TBeat::RTime)) << "beat " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(TrailingSamples, SyntheticEcg, testing::Values(0, 1000),
                         [](const auto& info) { return "Trailing" + std::to_string(info.param); });

class MeasuresOf : public testing::TestWithParam<test::MeasuredMorphology> {};

TEST_P(MeasuresOf, AreReadOnTheSamplesAgainstTheIsoelectricLevel) {
    // The beat every 0.8 s in three channels, through the whole detector; the medians of channel 0
    // over the beats after the first two, which settle the averages.
    const test::MeasuredMorphology& row = GetParam();
    std::vector<double> values(3 * kBlock, row.offset);
    for (int onset = 400; onset + 200 < 3 * kBlock; onset += 200) test::drawBeat(values, onset, row.beat);
    std::vector<signed char> samples;
    for (double v : values) samples.push_back(static_cast<signed char>(std::lround(v)));
    test::ArraySignal<signed char> signal({samples, samples, samples});
    test::MemoryBeatList list;
    detectAll(signal, list);
    ASSERT_GT(list.getCount(), 40);

    const auto median = [&](int measure) {
        std::vector<double> found;
        TBeat beat;
        for (int i = 2; i < list.getCount(); ++i) {
            if (list.getBeat(i, beat) && beat.hasMeasure(0, measure)) found.push_back(beat.getMeasure(0, measure));
        }
        if (found.size() < 30) return std::nan("");
        std::nth_element(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(found.size() / 2), found.end());
        return found[found.size() / 2];
    };
    // ST within 1 sample unit (0.3 mm at 4 mV full scale); intervals within 10 ms. The stored QRS
    // width is the one the classification's width rules read: taken from the wavelet record's
    // smeared edges, the deep S and QS beats read 24 ms too wide and the ventricular one 32 ms
    // too narrow.
    EXPECT_NEAR(median(TBeat::StLevel), row.beat.stLevel, 1.0);
    EXPECT_NEAR(median(TBeat::QrsDuration), row.beat.jPoint() / 250.0, 0.01);
    if (!row.beat.p.empty()) {
        EXPECT_NEAR(median(TBeat::PrInterval), -row.beat.p.front().start / 250.0, 0.01);
    }
    if (row.rPeak) {
        EXPECT_NEAR(median(TBeat::QrsAmplitude), row.rHeight, 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Morphologies, MeasuresOf, testing::ValuesIn(test::measuredMorphologies()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TWaveletQRSDetector, ABlockBeyondTheRecordingLeavesTheSearchAsItWas) {
    Scale w(2);
    for (int c : regularCrossings(300, 200, 15)) w.addQrs(c);
    GivenScales given(w);
    given.detect(1);
    const auto& state = given.detector().getChannelState(0);
    const int lastR = state.lastR;
    const double average = state.averageRRS;
    std::vector<BeatData> out(kBlock);
    EXPECT_EQ(given.detector().detectBlock(0, 2, out.data()), 0);
    EXPECT_TRUE(state.hasLastR);
    EXPECT_EQ(state.lastR, lastR);
    EXPECT_EQ(state.averageRRS, average);
    EXPECT_EQ(given.detector().getQuality(0), 3);
}

} // namespace
} // namespace zazudi::beats
