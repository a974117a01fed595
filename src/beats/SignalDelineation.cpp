#include "beats/SignalDelineation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <vector>

#include "beats/ByteOrderStatistic.h"
#include "signal/TSignal.h"

namespace zazudi::beats::measures {

namespace {

using BeatData = TQRSDetector::BeatData;

// Shares of the QRS's steepest slope: the run of the QRS holds slopes of at least kCoreShare with
// gaps of at most kCoreGapS; its edges are where the slope stays below kEdgeShare.
constexpr double kCoreShare = 0.3;
constexpr double kCoreGapS = 0.03;
constexpr double kEdgeShare = 0.05;
// An edge's slope must also fall below kNoiseTimes the excerpt's median slope (its noise), so that
// noise alone never holds an edge open.
constexpr double kNoiseTimes = 2.0;
// How far the QRS may reach from its main wave, and the edges from the run of steep slope.
constexpr double kCoreReachS = 0.2;
constexpr double kEdgeReachS = 0.1;
// The steepest slope is looked for within this distance of the main wave.
constexpr double kSteepestWithinS = 0.08;
// Below this steepest slope (sample units per sample) the channel shows no QRS.
constexpr double kLeastSteepest = 0.75;
// The PR segment is looked for in the 100 ms before the QRS onset; its window is 20 ms long.
constexpr double kPrSearchS = 0.1;
constexpr double kPrWindowS = 0.02;
// Samples read before and after the main wave.
constexpr double kBeforeS = 0.45;
constexpr double kAfterS = 0.45;

int samplesOf(double seconds, int rateHz) { return std::max(1, static_cast<int>(std::lround(seconds * rateHz))); }

// A channel's samples around one beat, copied once, into a buffer of the thread's that every
// beat reuses: one excerpt at a time is alive on a thread.
class Excerpt {
public:
    Excerpt(signal::TSignal& signal, int channel, std::int32_t first, int count)
        : first_(first), count_(count) {
        buffer().resize(static_cast<std::size_t>(count));
        values_ = buffer().data();
        signal.getSamples(channel, first, count, values_);
    }
    Excerpt(const Excerpt&) = delete;
    Excerpt& operator=(const Excerpt&) = delete;
    std::int32_t first() const { return first_; }
    std::int32_t end() const { return first_ + count_; }
    double operator[](std::int32_t position) const { return values_[position - first_]; }
    // The values from position on.
    const double* at(std::int32_t position) const { return values_ + (position - first_); }

private:
    static std::vector<double>& buffer() {
        thread_local std::vector<double> values;
        return values;
    }

    std::int32_t first_;
    std::int32_t count_;
    double* values_ = nullptr;
};

// The central slope at each position, over +-k samples, per sample.
class Slopes {
public:
    Slopes(const Excerpt& x, int k) : x_(x), k_(k) {}
    int halfSpan() const { return k_; }
    bool covers(std::int32_t position) const { return position - k_ >= x_.first() && position + k_ < x_.end(); }
    double operator()(std::int32_t position) const {
        return std::abs(x_[position + k_] - x_[position - k_]) / (2.0 * k_);
    }

private:
    const Excerpt& x_;
    int k_;
};

std::int32_t mainWave(const BeatData& record) {
    for (std::int32_t position : {record.rPeak, record.sPeak, record.qPeak}) {
        if (BeatData::isPresent(position)) return position;
    }
    return record.fiducial;
}

// The last position, walking from `from` by `step`, whose slope is steep, while the steep
// positions follow each other within `gap` and stay within `reach`.
std::int32_t runEnd(const Slopes& slope, std::int32_t from, int step, double steep, int gap, int reach) {
    std::int32_t last = from;
    for (std::int32_t p = from; std::abs(p - from) <= reach && slope.covers(p) && std::abs(p - last) <= gap; p += step) {
        if (slope(p) >= steep) last = p;
    }
    return last;
}

// Walking from the run's end outward, the first position from which the signal stays flat: the
// slope below `flat` at two positions in a row. A slope spans k samples either side, so the flat
// stretch may begin up to k samples back toward the QRS: the edge is taken half of that back.
// None when the signal does not flatten within `reach`: then what was walked was no QRS.
std::optional<std::int32_t> edge(const Slopes& slope, std::int32_t from, int step, double flat, int reach) {
    for (std::int32_t p = from; std::abs(p - from) <= reach && slope.covers(p + step); p += step) {
        if (slope(p) < flat && slope(p + step) < flat) return p - step * ((slope.halfSpan() + 1) / 2);
    }
    return std::nullopt;
}

using DoubleQuad = double __attribute__((vector_size(32)));
using LongQuad = std::int64_t __attribute__((vector_size(32)));
using WholeQuad = std::int32_t __attribute__((vector_size(16)));
using ByteSixteen = std::uint8_t __attribute__((vector_size(16)));

// whole[i] := |x[i + span] - x[i]| for i < count; false where one of them is not a whole number
// below 256 (whole then holds nothing of use). Four at a time and without an early way out.
__attribute__((target_clones("avx2", "default")))
bool wholeDifferences(const double* x, std::ptrdiff_t span, std::ptrdiff_t count, std::uint8_t* whole) {
    const DoubleQuad limit = {256.0, 256.0, 256.0, 256.0};
    LongQuad allFit = ~LongQuad{};
    std::ptrdiff_t i = 0;
    for (; i + 4 <= count; i += 4) {
        DoubleQuad before;
        DoubleQuad after;
        std::memcpy(&before, x + i, sizeof before);
        std::memcpy(&after, x + i + span, sizeof after);
        const DoubleQuad difference = after - before;
        // |difference| < 256 for both signs; NaN fails both.
        const LongQuad below = (difference < limit) & (-difference < limit);
        const DoubleQuad bounded = reinterpret_cast<DoubleQuad>(reinterpret_cast<LongQuad>(difference) & below);
        WholeQuad value = __builtin_convertvector(bounded, WholeQuad);
        allFit &= below & (__builtin_convertvector(value, DoubleQuad) == bounded);
        value = value < 0 ? -value : value;
        // The low byte of each lane, by one shuffle: this compiler narrows a short vector one lane
        // at a time.
        ByteSixteen bytes;
        std::memcpy(&bytes, &value, sizeof bytes);
        const ByteSixteen low = __builtin_shufflevector(bytes, bytes, 0, 4, 8, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        std::memcpy(whole + i, &low, 4);
    }
    bool fits = (allFit[0] & allFit[1] & allFit[2] & allFit[3]) != 0;
    for (; i < count; ++i) {
        const double difference = std::fabs(x[i + span] - x[i]);
        const bool below = difference < 256.0;
        const auto value = static_cast<std::int32_t>(below ? difference : 0.0);
        fits = fits && below && static_cast<double>(value) == difference;
        whole[i] = static_cast<std::uint8_t>(value);
    }
    return fits;
}

// Most of a beat's excerpt is the flat or slow stretches between its waves: the median slope
// over it measures the noise. A slope is the difference across it over a fixed span, so the median
// slope is the median difference over that span. Differences of whole samples below 256 fit in a
// byte, and their median is counted out among the bytes; an excerpt with any other is selected
// among.
double medianSlope(const Excerpt& x, const Slopes& slope) {
    const int k = slope.halfSpan();
    const std::int32_t from = x.first() + k;
    const std::int32_t to = x.end() - k;
    if (from >= to) return 0.0;
    const auto count = static_cast<std::size_t>(to - from);
    const std::size_t middle = count / 2;
    thread_local std::vector<std::uint8_t> whole;
    whole.resize(count);
    double median = 0.0;
    if (wholeDifferences(x.at(from - k), 2 * k, static_cast<std::ptrdiff_t>(count), whole.data())) {
        median = byteOrderStatistic(whole, middle);
    } else {
        thread_local std::vector<double> differences;
        differences.clear();
        for (std::int32_t p = from; p < to; ++p) differences.push_back(std::abs(x[p + k] - x[p - k]));
        const auto at = differences.begin() + static_cast<std::ptrdiff_t>(middle);
        std::nth_element(differences.begin(), at, differences.end());
        median = *at;
    }
    return median / (2.0 * k);
}

// The mean of the flattest window (smallest range of values; the latest on a tie) that ends by
// `onset`, within the search span before it.
double isoelectricLevel(const Excerpt& x, std::int32_t onset, int rateHz) {
    const int length = samplesOf(kPrWindowS, rateHz);
    const std::int32_t earliest = std::max(x.first(), onset - samplesOf(kPrSearchS, rateHz));
    double bestRange = 0.0;
    double bestMean = x[std::max(x.first(), onset - 1)];
    bool found = false;
    for (std::int32_t start = onset - length; start >= earliest; --start) {
        double low = x[start];
        double high = x[start];
        double sum = 0.0;
        for (std::int32_t p = start; p < start + length; ++p) {
            low = std::min(low, x[p]);
            high = std::max(high, x[p]);
            sum += x[p];
        }
        if (!found || high - low < bestRange) {
            bestRange = high - low;
            bestMean = sum / length;
            found = true;
        }
    }
    return bestMean;
}

} // namespace

std::optional<SignalMarks> findSignalMarks(const BeatData& record, signal::TSignal& signal, int channel) {
    const int rate = signal.getSamplingRate();
    const std::int32_t centre = mainWave(record);
    const std::int32_t first = centre - samplesOf(kBeforeS, rate);
    const std::int32_t end = centre + samplesOf(kAfterS, rate);
    if (first < 0 || end > signal.getBlockCount() * signal.getBlockSize()) return std::nullopt;
    const Excerpt x(signal, channel, first, end - first);
    const Slopes slope(x, samplesOf(0.008, rate));

    double steepest = 0.0;
    const int within = samplesOf(kSteepestWithinS, rate);
    for (std::int32_t p = centre - within; p <= centre + within; ++p) steepest = std::max(steepest, slope(p));
    if (steepest < kLeastSteepest) return std::nullopt;

    const int gap = samplesOf(kCoreGapS, rate);
    const int reach = samplesOf(kCoreReachS, rate);
    const int edgeReach = samplesOf(kEdgeReachS, rate);
    const double flat = std::max(kEdgeShare * steepest, kNoiseTimes * medianSlope(x, slope));
    // A QRS no steeper than the rest of the excerpt is not told from the waves around it.
    if (flat >= kCoreShare * steepest) return std::nullopt;
    const auto j = edge(slope, runEnd(slope, centre, 1, kCoreShare * steepest, gap, reach), 1, flat, edgeReach);
    const auto onset = edge(slope, runEnd(slope, centre, -1, kCoreShare * steepest, gap, reach), -1, flat, edgeReach);
    if (!j || !onset) return std::nullopt;
    SignalMarks marks;
    marks.jPoint = *j;
    marks.qrsOnset = *onset;
    marks.isoelectricLevel = isoelectricLevel(x, marks.qrsOnset, rate);
    return marks;
}

std::int32_t stPoint(const SignalMarks& marks, double rrS, int rateHz) {
    const double afterJS = rrS > 0.0 && rrS < 0.6 ? 0.06 : 0.08;
    return marks.jPoint + samplesOf(afterJS, rateHz);
}

double levelAt(signal::TSignal& signal, int channel, std::int32_t position) {
    const int h = samplesOf(0.008, signal.getSamplingRate());
    // Kept between calls: every beat of a day reads one, a few samples long.
    thread_local std::vector<double> values;
    values.resize(static_cast<std::size_t>(2 * h + 1));
    signal.getSamples(channel, position - h, 2 * h + 1, values.data());
    double sum = 0.0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

double rAmplitude(const SignalMarks& marks, std::int32_t rPeak, signal::TSignal& signal, int channel) {
    const int h = samplesOf(0.016, signal.getSamplingRate());
    double min = 0.0;
    double max = 0.0;
    signal.getSampleRange(channel, rPeak - h, 2 * h + 1, min, max);
    return std::abs(max - marks.isoelectricLevel);
}

} // namespace zazudi::beats::measures
