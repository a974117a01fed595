#include "beats/WaveDelineation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zazudi::beats {

namespace {

using BeatData = TQRSDetector::BeatData;

bool present(std::int32_t position) { return BeatData::isPresent(position); }

std::int32_t trunc(double position) { return static_cast<std::int32_t>(position); }

// The positions of first .. last, ascending, at which w is an extremum against the samples 2 .. farthest
// away and |w| >= threshold.
const std::vector<std::int32_t>& extremaWithin(const ScaleSamples& w, std::int32_t first, std::int32_t last,
                                               double threshold, int farthest) {
    thread_local std::vector<std::int32_t> found;
    found.clear();
    w.extrema(first, last, threshold, farthest, found);
    return found;
}

// Of two samples around a sign change, the one nearer zero; `first` on a tie.
std::int32_t nearerZero(const ScaleSamples& w, std::int32_t first, std::int32_t second) {
    return std::abs(w[second]) >= std::abs(w[first]) ? first : second;
}

// The peak between a lobe at start and the opposite one at stop: walking from start toward stop
// while the scale keeps the start lobe's sign (zero included), the sample nearer zero of the two
// around the first change; none when the walk passes stop.
std::optional<std::int32_t> crossing(const ScaleSamples& w, std::int32_t start, std::int32_t stop) {
    const int step = stop > start ? 1 : -1;
    const double sign = w[start] > 0 ? 1.0 : -1.0;
    std::int32_t x = start;
    while ((step > 0 ? x <= stop : x >= stop) && w[x] * sign >= 0) x += step;
    if (step > 0 ? x > stop : x < stop) return std::nullopt;
    return nearerZero(w, x - step, x);
}

// The extremum of w1 (against 2 or 3) with the largest value above `above` (or the smallest
// below `-above` when negative) among from, from + step, ... while within `bound` samples.
std::optional<std::int32_t> secondaryLobe(const ScaleSamples& w, std::int32_t from, int step, double bound,
                                          double threshold, bool positive) {
    std::optional<std::int32_t> found;
    double best = positive ? threshold : -threshold;
    // The extrema are visited in the walk's order: on a tie the first one met stays.
    const auto visit = [&](std::int32_t k) {
        if (positive ? w[k] > best : w[k] < best) {
            best = w[k];
            found = k;
        }
    };
    if (step > 0) {
        const auto last = static_cast<std::int32_t>(std::floor(from + bound));
        for (const std::int32_t k : extremaWithin(w, from, last, 0.0, 3)) visit(k);
    } else {
        const auto first = static_cast<std::int32_t>(std::ceil(from - bound));
        const std::vector<std::int32_t>& extrema = extremaWithin(w, first, from, 0.0, 3);
        std::for_each(extrema.rbegin(), extrema.rend(), visit);
    }
    return found;
}

// The largest positive and most negative extrema (against 2) of w3 beyond the threshold in
// first .. last.
struct Lobes {
    std::optional<std::int32_t> pos;
    std::optional<std::int32_t> neg;
};
Lobes waveLobes(const ScaleSamples& w, std::int32_t first, std::int32_t last, double threshold) {
    Lobes lobes;
    double largest = 0.0;
    double smallest = 0.0;
    for (const std::int32_t j : extremaWithin(w, first, last, threshold, 2)) {
        const double v = w[j];
        if (!(std::abs(v) > threshold)) continue;
        if (v > largest) {
            largest = v;
            lobes.pos = j;
        } else if (v < smallest) {
            smallest = v;
            lobes.neg = j;
        }
    }
    return lobes;
}

void findQRS(const DelineationScales& s, std::int32_t f, BeatData& r) {
    const ScaleSamples& w1 = s.w1;
    const double rate = s.rateHz;
    double largest = 0.0;
    double smallest = 0.0;
    std::optional<std::int32_t> maxPos;
    std::optional<std::int32_t> minPos;
    // Every extremum: a threshold of 0 holds back none.
    const auto last = static_cast<std::int32_t>(std::floor(f + 0.1 * rate));
    for (const std::int32_t i : extremaWithin(w1, trunc(f - 0.1 * rate), last, 0.0, 3)) {
        if (w1[i] > largest) {
            largest = w1[i];
            maxPos = i;
        } else if (w1[i] < smallest) {
            smallest = w1[i];
            minPos = i;
        }
    }
    if (!maxPos || !minPos) return;
    const double secondary = 0.1 * s.thr1;
    const double lobeWindow = 0.05 * rate;

    if (*minPos < *maxPos) {
        // Upright: the R peak lies between the rising and the falling main lobe.
        r.qrsPolarity = 1;
        r.rPeak = *crossing(w1, *minPos, *maxPos);
        const auto sPos = secondaryLobe(w1, *maxPos, 1, lobeWindow, secondary, false);
        if (sPos && *sPos > *maxPos) {
            r.qrsEnd = trunc(*sPos + 0.005 * rate);
            std::int32_t k = *maxPos;
            while (k < *sPos && w1[k] >= 0) ++k;
            if (w1[k] < 0) r.sPeak = k - 1;
        } else {
            r.qrsEnd = trunc(*maxPos + 0.05 * rate - 0.01 * rate);
        }
        const auto qPos = secondaryLobe(w1, *minPos, -1, lobeWindow, secondary, true);
        if (qPos && *qPos < *minPos) {
            r.qrsOnset = trunc(*qPos - 0.005 * rate);
            std::int32_t k = *minPos;
            while (k > *qPos && w1[k] <= 0) --k;
            if (w1[k] > 0) r.qPeak = k + 1;
        } else {
            r.qrsOnset = trunc(*minPos - 0.05 * rate + 0.01 * rate);
        }
        return;
    }

    // Inverted: the main wave points down; an initial r or a terminal upstroke decides its name.
    r.qrsPolarity = -1;
    const std::int32_t main = *crossing(w1, *maxPos, *minPos);

    bool hasR = false;
    std::int32_t rPeak = 0;
    const auto rPos = secondaryLobe(w1, *maxPos, -1, lobeWindow, secondary, false);
    if (rPos && *rPos < *maxPos) {
        r.qrsOnset = trunc(*rPos - 0.005 * rate);
        std::int32_t k = *maxPos;
        while (k > *rPos && w1[k] >= 0) --k;
        hasR = w1[k] < 0;
        rPeak = k + 1;
    } else {
        r.qrsOnset = trunc(*maxPos - 0.05 * rate + 0.01 * rate);
    }
    bool hasTerminal = false;
    std::int32_t terminalPeak = 0;
    const auto tPos = secondaryLobe(w1, *minPos, 1, lobeWindow, secondary, true);
    if (tPos && *tPos > *minPos) {
        r.qrsEnd = trunc(*tPos + 0.005 * rate);
        std::int32_t k = *minPos;
        while (k < *tPos && w1[k] <= 0) ++k;
        hasTerminal = w1[k] > 0;
        terminalPeak = k - 1;
    } else {
        r.qrsEnd = trunc(*minPos + 0.05 * rate - 0.01 * rate);
    }
    if (hasR) {
        r.rPeak = rPeak;  // rS
        r.sPeak = main;
    } else if (hasTerminal) {
        r.qPeak = main;  // QR
        r.rPeak = terminalPeak;
    } else {
        r.qPeak = main;  // QS
        r.sPeak = main;
    }
}

// Whether the lobes at a and b (a < b) are the two halves of one wave: w3 passes from one to the
// other without resting near zero, within a quarter of the smaller lobe for 16 ms or more. Two
// lobes with such a rest between them are the ends of two waves with a flat stretch between.
bool lobesMeet(const ScaleSamples& w3, std::int32_t a, std::int32_t b, double rate) {
    const double nearZero = 0.25 * std::min(std::abs(w3[a]), std::abs(w3[b]));
    const int rest = std::max(1, static_cast<int>(std::lround(0.016 * rate)));
    int within = 0;
    for (std::int32_t k = a + 1; k < b; ++k) {
        within = std::abs(w3[k]) <= nearZero ? within + 1 : 0;
        if (within >= rest) return false;
    }
    return true;
}

// The P wave's two lobes in first .. last: the largest positive and most negative extrema beyond
// the threshold when they meet. The QRS onset bounding the search misses the small initial r of an
// rSR' complex, whose rising lobe, a few samples before the true onset, can be as deep as the P
// wave's own: paired with the P wave's falling lobe across the PR segment it put the P onset at
// the P peak. When the largest lobes do not meet, the neighbouring pair that meets with the larger
// smaller lobe is the P wave; with none, the largest stay.
Lobes pWaveLobes(const ScaleSamples& w3, std::int32_t first, std::int32_t last, double threshold, double rate) {
    const Lobes largest = waveLobes(w3, first, last, threshold);
    if (!largest.pos || !largest.neg ||
        lobesMeet(w3, std::min(*largest.pos, *largest.neg), std::max(*largest.pos, *largest.neg), rate)) {
        return largest;
    }
    std::optional<std::int32_t> previous;
    Lobes best;
    double bestSize = 0.0;
    for (const std::int32_t j : extremaWithin(w3, first, last, threshold, 2)) {
        if (!(std::abs(w3[j]) > threshold)) continue;
        if (previous && (w3[*previous] > 0) != (w3[j] > 0) && lobesMeet(w3, *previous, j, rate)) {
            const double size = std::min(std::abs(w3[*previous]), std::abs(w3[j]));
            if (size > bestSize) {
                bestSize = size;
                best.pos = w3[j] > 0 ? j : *previous;
                best.neg = w3[j] > 0 ? *previous : j;
            }
        }
        previous = j;
    }
    return best.pos ? best : largest;
}

// The P wave starts where its first lobe on w3 has fallen, walking back, to 0.6 of its extreme:
// a fixed distance from the lobe put the onset late by 10 to 15 ms, the lobe lying on the
// steepest part of the wave's rise rather than at its start. The walk stops at the search start.
std::int32_t pOnset(const ScaleSamples& w3, std::int32_t lobe, std::int32_t searchStart) {
    const double edge = 0.6 * std::abs(w3[lobe]);
    std::int32_t onset = lobe;
    while (onset > searchStart && std::abs(w3[onset - 1]) > edge) --onset;
    return onset;
}

void findP(const DelineationScales& s, std::int32_t f, std::optional<std::int32_t> previousTEnd, BeatData& r) {
    const ScaleSamples& w3 = s.w3;
    const double rate = s.rateHz;
    const std::int32_t x = present(r.rPeak) ? r.rPeak : f;
    std::int32_t first = 0;
    if (previousTEnd && *previousTEnd > f - 0.3 * rate) {
        first = trunc(*previousTEnd + 0.05 * rate);
    } else if (present(r.qrsOnset)) {
        first = trunc(r.qrsOnset - 0.25 * rate);
    } else if (present(r.qPeak)) {
        first = trunc(r.qPeak - 0.25 * rate);
    } else {
        first = trunc(x - 0.3 * rate);
    }
    const std::int32_t last = present(r.qrsOnset) ? trunc(r.qrsOnset - 0.005 * rate)
                              : present(r.qPeak)  ? trunc(r.qPeak - 0.01 * rate)
                                                  : trunc(x - 0.05 * rate);
    const Lobes lobes = pWaveLobes(w3, first, last, 0.3 * s.thr3, rate);
    if (!lobes.pos || !lobes.neg) return;
    // Walking back from the later lobe.
    const std::int32_t early = std::min(*lobes.pos, *lobes.neg);
    const std::int32_t late = std::max(*lobes.pos, *lobes.neg);
    const auto peak = crossing(w3, late, early);
    if (!peak) return;
    r.pPeak = *peak;
    r.pPolarity = *lobes.neg < *lobes.pos ? 1 : -1;
    r.pOnset = pOnset(w3, early, first);
    r.pEnd = trunc(late + 0.01 * rate);
}

void findT(const DelineationScales& s, std::int32_t f, std::int32_t f2, double averageRRS, BeatData& r) {
    const ScaleSamples& w3 = s.w3;
    const double rate = s.rateHz;
    const std::int32_t first = trunc(f + 0.1 * rate);
    const double beforeNext = f2 - 0.1 * rate;
    std::int32_t last = 0;
    if (beforeNext < f + 0.35 * rate) {
        last = trunc(beforeNext);
    } else {
        last = averageRRS >= 0.7 ? trunc(f + 0.4 * rate) : trunc(f + 0.5 * averageRRS * rate);
        if (last > beforeNext) last = trunc(beforeNext);
    }
    const Lobes lobes = waveLobes(w3, first, last, 0.5 * s.thr3);
    if (!lobes.pos || !lobes.neg) return;
    // Walking on from the earlier lobe.
    const std::int32_t early = std::min(*lobes.pos, *lobes.neg);
    const std::int32_t late = std::max(*lobes.pos, *lobes.neg);
    const auto peak = crossing(w3, early, late);
    if (!peak) return;
    r.tPeak = *peak;
    r.tPolarity = *lobes.neg < *lobes.pos ? 1 : -1;
    r.tOnset = trunc(early - 0.02 * rate);
    r.tEnd = trunc(late + 0.02 * rate);
}

std::int32_t nextTEnd(const BeatData& r, std::int32_t f, double rate) {
    if (present(r.tEnd)) return r.tEnd;
    if (present(r.tPeak)) return trunc(r.tPeak + 0.1 * rate);
    if (present(r.tOnset)) return trunc(r.tOnset + 0.2 * rate);
    if (present(r.qrsEnd)) return trunc(r.qrsEnd + 0.3 * rate);
    const std::int32_t z = present(r.sPeak) ? r.sPeak : present(r.rPeak) ? r.rPeak : f;
    return trunc(z + 0.4 * rate);
}

} // namespace

Delineation delineateWaves(const DelineationScales& scales, std::int32_t f, std::int32_t f2, double averageRRS,
                           std::optional<std::int32_t> previousTEnd) {
    Delineation result;
    BeatData& r = result.record;
    r.fiducial = f;
    findQRS(scales, f, r);
    findP(scales, f, previousTEnd, r);
    findT(scales, f, f2, averageRRS, r);
    result.nextTEnd = nextTEnd(r, f, scales.rateHz);
    return result;
}

} // namespace zazudi::beats
