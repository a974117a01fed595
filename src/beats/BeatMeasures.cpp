/*
 * Derives a beat's intervals, its QRS window and its overall span from delineated positions, some
 * of which may be absent. The interval functions hand firstRow an ordered list of position pairs,
 * and the first pair with both positions present gives the value. qrsEnergyWindow does the same in
 * samples, while beatSpan first looks for the extreme position over the channels. Order in these
 * lists is priority: better evidence stands first.
 */
#include "beats/BeatMeasures.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "signal/TSignal.h"

namespace zazudi::beats::measures {

namespace {

using Position = std::int32_t BeatData::*;

// value = (sec(later) + laterOffset) - (sec(earlier) + earlierOffset), s.
struct IntervalRow {
    // Pointers to members let a row name two fields of whichever record is being measured.
    Position later;
    double laterOffsetS;
    Position earlier;
    double earlierOffsetS;
};

// A row counts only when both its positions are present; rows after the first match are not looked
// at, and no match gives nullopt.
std::optional<double> firstRow(const BeatData& record, const signal::TSignal& signal,
                               std::initializer_list<IntervalRow> rows) {
    for (const IntervalRow& row : rows) {
        const std::int32_t later = record.*row.later;
        const std::int32_t earlier = record.*row.earlier;
        if (BeatData::isPresent(later) && BeatData::isPresent(earlier)) {
            return (signal.samplesToSeconds(later) + row.laterOffsetS) -
                   (signal.samplesToSeconds(earlier) + row.earlierOffsetS);
        }
    }
    return std::nullopt;
}

} // namespace

// With the QRS end missing, an S peak at 0.45 s and an onset at 0.36 s give (0.45 + 0.02) - 0.36 =
// 0.11 s. An offset on the earlier position is negative, so it lengthens the interval.
std::optional<double> qrsDurationS(const BeatData& record, const signal::TSignal& signal) {
    return firstRow(record, signal,
                    {{&BeatData::qrsEnd, 0.0, &BeatData::qrsOnset, 0.0},
                     {&BeatData::sPeak, 0.02, &BeatData::qrsOnset, 0.0},
                     {&BeatData::rPeak, 0.04, &BeatData::qrsOnset, 0.0},
                     {&BeatData::qrsEnd, 0.0, &BeatData::qPeak, -0.02},
                     {&BeatData::qrsEnd, 0.0, &BeatData::rPeak, -0.04}});
}

// The last row, with R at 1.00 s and the P peak at 0.84 s, gives 0.98 - 0.83 = 0.15 s.
std::optional<double> prIntervalS(const BeatData& record, const signal::TSignal& signal) {
    return firstRow(record, signal,
                    {{&BeatData::qrsOnset, 0.0, &BeatData::pOnset, 0.0},
                     {&BeatData::qPeak, -0.01, &BeatData::pOnset, 0.0},
                     {&BeatData::qrsOnset, 0.0, &BeatData::pPeak, -0.01},
                     {&BeatData::qPeak, -0.01, &BeatData::pPeak, -0.01},
                     {&BeatData::rPeak, -0.02, &BeatData::pPeak, -0.01}});
}

// Rows with a T end come before those with a T peak, so a found T end is used even when the beat's
// start must be estimated. T peak 1.30 s and Q peak 1.00 s give 1.40 - 0.99 = 0.41 s.
std::optional<double> qtIntervalS(const BeatData& record, const signal::TSignal& signal) {
    return firstRow(record, signal,
                    {{&BeatData::tEnd, 0.0, &BeatData::qrsOnset, 0.0},
                     {&BeatData::tEnd, 0.0, &BeatData::qPeak, -0.01},
                     {&BeatData::tEnd, 0.0, &BeatData::rPeak, -0.02},
                     {&BeatData::tPeak, 0.1, &BeatData::qrsOnset, 0.0},
                     {&BeatData::tPeak, 0.1, &BeatData::qPeak, -0.01},
                     {&BeatData::tPeak, 0.1, &BeatData::rPeak, -0.02}});
}

// Uses the five rows of qrsDurationS in the same order; keep the two in step, so that duration and
// energy describe the same stretch. If 0.04 s is 10 samples, onset 1000 and R peak 1012 give
// [1000, 1022).
std::optional<SampleWindow> qrsEnergyWindow(const BeatData& record, const signal::TSignal& signal) {
    const int after = signal.secondsToSamples(0.02);
    const int afterR = signal.secondsToSamples(0.04);
    struct WindowRow {
        Position first;
        int firstOffset;
        Position end;
        int endOffset;
    };
    for (const WindowRow& row : {WindowRow{&BeatData::qrsOnset, 0, &BeatData::qrsEnd, 0},
                                 WindowRow{&BeatData::qrsOnset, 0, &BeatData::sPeak, after},
                                 WindowRow{&BeatData::qrsOnset, 0, &BeatData::rPeak, afterR},
                                 WindowRow{&BeatData::qPeak, -after, &BeatData::qrsEnd, 0},
                                 WindowRow{&BeatData::rPeak, -afterR, &BeatData::qrsEnd, 0}}) {
        if (BeatData::isPresent(record.*row.first) && BeatData::isPresent(record.*row.end)) {
            return SampleWindow{record.*row.first + row.firstOffset, record.*row.end + row.endOffset};
        }
    }
    return std::nullopt;
}

// The channel count must not exceed kMaxChannels, as the records are indexed without a check.
Span beatSpan(const std::array<BeatData, TQRSDetector::kMaxChannels>& records, int channelCount,
              const signal::TSignal& signal) {
    // The earliest (or latest) present position of a kind over the channels.
    auto extreme = [&](Position position, bool latest) -> std::optional<std::int32_t> {
        std::optional<std::int32_t> result;
        for (int c = 0; c < channelCount; ++c) {
            const std::int32_t value = records[static_cast<std::size_t>(c)].*position;
            if (!BeatData::isPresent(value)) continue;
            if (!result || (latest ? value > *result : value < *result)) result = value;
        }
        return result;
    };
    // The first kind present in any channel decides, even if a later kind lies further out in
    // another channel. With none present the edge is 0.
    auto edge = [&](std::initializer_list<std::pair<Position, double>> kinds, bool latest) {
        for (const auto& [position, offsetS] : kinds) {
            if (const auto value = extreme(position, latest)) return signal.samplesToSeconds(*value) + offsetS;
        }
        return 0.0;
    };
    // P peaks at 9.82 s and 9.80 s in two channels give a start of 9.80 - 0.05 = 9.75 s. A latest
    // T peak at 10.30 s gives an end of 10.40 s, hence a length of 0.65 s. Start and end fall back
    // independently of each other.
    const double start = edge({{&BeatData::pPeak, -0.05},
                               {&BeatData::qPeak, -0.1},
                               {&BeatData::rPeak, -0.15},
                               {&BeatData::fiducial, -0.2}},
                              false);
    const double end = edge({{&BeatData::tPeak, 0.1},
                             {&BeatData::sPeak, 0.15},
                             {&BeatData::rPeak, 0.2},
                             {&BeatData::fiducial, 0.25}},
                            true);
    return Span{start, end - start};
}

} // namespace zazudi::beats::measures
