#include "beats/TWaveletQRSDetector.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <utility>

#include "beats/TWaveletTransform.h"
#include "beats/WaveDelineation.h"
#include "signal/TSignal.h"

namespace zazudi::beats {

namespace {

// Scales of the transform that the detector reads, as w1, w2, w3.
constexpr int kFirstScale = 1;

// Two maxima closer than this form one QRS; a lone maximum has no opposite one this near; a
// beat this soon after the last is refused.
constexpr double kPairWindowS = 0.15;
constexpr double kRefractoryS = 0.15;
// A gap longer than this many average intervals is searched again, with thresholds lowered by
// kSearchBackFactor.
constexpr double kSearchBackRatio = 1.4;
constexpr double kSearchBackFactor = 0.7;

int trunc(double position) { return static_cast<int>(position); }

// The last position q with q <= bound: the floor, taken on the truncated value because the
// baseline instruction set has no rounding instruction for it.
int lastWithin(double bound) {
    const int truncated = static_cast<int>(bound);
    return truncated - (bound < truncated);
}

} // namespace

TWaveletQRSDetector::TMarker::TMarker(int blockSize)
    : size_(blockSize), marks_(static_cast<std::size_t>(3 * blockSize), 0) {}

int TWaveletQRSDetector::TMarker::get(int k) const noexcept {
    if (k < -size_ || k >= 2 * size_) return 0;
    return marks_[static_cast<std::size_t>(k + size_)];
}

void TWaveletQRSDetector::TMarker::set(int k, int mark) noexcept {
    if (k < -size_ || k >= 2 * size_) return;
    marks_[static_cast<std::size_t>(k + size_)] = static_cast<signed char>(mark);
}

void TWaveletQRSDetector::TMarker::rotate() noexcept {
    const auto block = static_cast<std::ptrdiff_t>(size_);
    std::copy(marks_.begin() + block, marks_.end(), marks_.begin());
    std::fill(marks_.end() - block, marks_.end(), 0);
}

// Inlined into the detector's loops, the only callers: it runs for every mark, mostly over a few
// positions, where the call took as long as the search.
[[gnu::always_inline]] inline std::optional<int> TWaveletQRSDetector::TMarker::firstMark(int from,
                                                                                         int to) const noexcept {
    from = std::max(from, -size_);
    to = std::min(to, 2 * size_ - 1);
    if (from > to) return std::nullopt;
    // Marks are sparse: skip eight empty positions at a time.
    const signed char* marks = marks_.data();
    std::size_t index = static_cast<std::size_t>(from + size_);
    const std::size_t end = static_cast<std::size_t>(to + size_) + 1;
    for (; index + 8 <= end; index += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, marks + index, sizeof word);
        if (word == 0) continue;
        // The lowest set byte of a little-endian word is the earliest position.
        if constexpr (std::endian::native == std::endian::little) {
            return static_cast<int>(index + static_cast<std::size_t>(std::countr_zero(word) / 8)) - size_;
        }
        break;
    }
    for (; index < end; ++index) {
        if (marks[index] != 0) return static_cast<int>(index) - size_;
    }
    return std::nullopt;
}

TWaveletQRSDetector::TWaveletQRSDetector(TWaveletTransform* transform) : transform_(transform) {}

TWaveletQRSDetector::~TWaveletQRSDetector() = default;

double TWaveletQRSDetector::getParameter(TParameters parameter) {
    switch (parameter) {
    case TParameters::CrossScaleWindow:
        return 0.05;
    case TParameters::SameSignWindow:
        return 0.2;
    }
    return 0.0;
}

signal::TSignal* TWaveletQRSDetector::getSignal() { return transform_->getSignal(); }

void TWaveletQRSDetector::begin(signal::TSignal* signal, double startS, double endS, int channel) {
    TQRSDetector::begin(signal, startS, endS, channel);
    for (std::size_t w = 0; w < windows_.size(); ++w) {
        windows_[w] = std::make_unique<signal::TFilterWindow<double>>(transform_->getScale(kFirstScale + static_cast<int>(w)));
    }
    for (int c = 0; c < signal->getChannelCount(); ++c) initChannel(states_[static_cast<std::size_t>(c)], *signal);
}

void TWaveletQRSDetector::initChannel(TChannelState& state, const signal::TSignal& signal) const {
    state = TChannelState{};
    state.rate = signal.getSamplingRate();
    state.period = 1.0 / state.rate;
    state.resolution = signal.getResolution();
    state.blockSize = signal.getBlockSize();
    state.crossScaleWindowS = getParameter(TParameters::CrossScaleWindow);
    state.sameSignWindowS = getParameter(TParameters::SameSignWindow);
    state.marker = std::make_unique<TMarker>(state.blockSize);
}

void TWaveletQRSDetector::finish() {
    for (TChannelState& state : states_) state.marker.reset();
    for (auto& window : windows_) window.reset();
    TQRSDetector::finish();
}

int TWaveletQRSDetector::detectBlock(int channel, int block, BeatData out[]) {
    if (getSelectedChannel() != -1 && channel != getSelectedChannel()) return 0;
    // A block beyond the readable signal (a trailing partial block that it does not read) is
    // not a lead gone flat: it gives no marks and leaves the channel's search and quality as they
    // were, so that the beats still queued from the last whole block are measured at finish with
    // that block's quality instead of being dropped.
    if (block < 0 || block >= getExaminedSignal()->getBlockCount()) return 0;
    for (std::size_t w = 0; w < windows_.size(); ++w) {
        windows_[w]->moveTo(channel, block);
        scales_[w] = ScaleSamples(*windows_[w]);
    }
    TChannelState& state = states_[static_cast<std::size_t>(channel)];
    const int blockSize = getExaminedSignal()->getBlockSize();
    const int present = std::clamp(getExaminedSignal()->getSampleCount() - block * blockSize, 0, blockSize);
    const int n = findBeats(state, present, out);
    // The recording's last, partial block is judged by its marks over a whole block's length.
    const auto perBlock = [blockSize, present](int count) {
        return present > 0 ? static_cast<int>(std::lround(static_cast<double>(count) * blockSize / present)) : count;
    };
    const int judged = perBlock(n);
    setBlockQuality(channel, judged > 4, blockQuality(judged, perBlock(state.rejected)));
    return n;
}

int TWaveletQRSDetector::blockQuality(int beats, int rejected) {
    if (beats < 4) return 0;
    const double ratio = static_cast<double>(rejected - beats) / beats;
    return ratio < 10 ? 3 : ratio < 20 ? 2 : 1;
}

int TWaveletQRSDetector::findBeats(TChannelState& state, int present, BeatData out[]) {
    const ScaleSamples& w1 = scales_[0];
    const int n = state.blockSize;

    // Thresholds from the block's energy. The three sums run side by side, each in its own order:
    // one alone waits on its every add. A missing block adds nothing.
    const auto valuesOf = [this, n](std::size_t w) {
        if (const double* values = scales_[w].getCurrent()) return values;
        zeros_.assign(static_cast<std::size_t>(n), 0.0);
        return static_cast<const double*>(zeros_.data());
    };
    const double* v1 = valuesOf(0);
    const double* v2 = valuesOf(1);
    const double* v3 = valuesOf(2);
    double sum1 = 0.0;
    double sum2 = 0.0;
    double sum3 = 0.0;
    for (int i = 0; i < n; ++i) {
        sum1 = sum1 + v1[i] * v1[i];
        sum2 = sum2 + v2[i] * v2[i];
        sum3 = sum3 + v3[i] * v3[i];
    }
    // The zeros after the end of the recording add nothing to the sums and are not counted.
    const int counted = present + 1;
    const double rms[3] = {std::sqrt(sum1 / counted), std::sqrt(sum2 / counted), std::sqrt(sum3 / counted)};
    thresholds_ = Thresholds{1.25 * rms[0], 1.25 * rms[1], 0.5 * rms[2]};

    // A flat block (a lead off) starts the channel's search afresh; its marks are not rotated.
    const double flat = std::ldexp(1.0, state.resolution) / 150;
    if (thresholds_.thr1 < flat && thresholds_.thr2 < flat) {
        state.averageRRS = 0.75;
        state.pending = false;
        state.hasLastR = false;
        state.hasTEnd = false;
        return 0;
    }

    state.rejected = 0;
    markCandidates(state, thresholds_, 0, n - 1);
    TMarker& marker = *state.marker;

    if (state.pending) {
        state.pendingMark -= n;
    } else if (const auto first = marker.firstMark(0, n - 1)) {
        state.pending = true;
        state.pendingMark = *first;
    }
    if (state.hasLastR) state.lastR -= n;
    if (state.hasTEnd) state.previousTEnd -= n;

    bool searched = false;
    int count = 0;
    const double pairWindow = kPairWindowS * state.rate;
    while (state.pending) {
        const int a = state.pendingMark;
        const auto next = marker.firstMark(a + 1, n - 1);
        if (!next) break;
        int i = *next;
        const int markA = marker.get(a);
        const int markI = marker.get(i);
        if (signOf(markA) == signOf(markI) || !(i - a < pairWindow)) {
            marker.set(a, 0);
            state.pendingMark = i;
            ++state.rejected;
            continue;
        }

        // The fiducial: the zero crossing of w1 between the two maxima.
        int f = (a + i) / 2;
        int k = a;
        if (markA > markI) {
            while (k <= i && w1[k] >= 0) ++k;
            if (w1[k] < 0) f = k;
        } else {
            while (k <= i && w1[k] <= 0) ++k;
            if (w1[k] > 0) f = k;
        }
        const double g = state.hasLastR ? (f - state.lastR) * state.period : 0.0;

        if (g > 0.0 && g < kRefractoryS) {
            marker.set(a, 0);
            marker.set(i, 0);
            ++state.rejected;
        } else if (!searched && g > kSearchBackRatio * state.averageRRS) {
            // Search the gap again with lower thresholds; the marks after the last beat, old and
            // new, are then paired anew.
            const Thresholds lowered{kSearchBackFactor * thresholds_.thr1, kSearchBackFactor * thresholds_.thr2,
                                     kSearchBackFactor * thresholds_.thr3};
            markCandidates(state, lowered, trunc(state.lastR + kRefractoryS * state.rate),
                           trunc(f - kRefractoryS * state.rate));
            i = marker.firstMark(state.lastR, n - 1).value_or(n);
            searched = true;
        } else {
            if (state.hasLastR) out[count++] = delineateBeat(state, state.lastR, f);
            state.lastR = f;
            state.hasLastR = true;
            searched = false;
            if (g > 0.75 * state.averageRRS && g < kSearchBackRatio * state.averageRRS) {
                state.averageRRS = 0.8 * state.averageRRS + 0.2 * g;
            }
        }
        const auto following = marker.firstMark(i + 1, n - 1);
        if (!following) {
            state.pending = false;
            break;
        }
        state.pendingMark = *following;
    }

    marker.rotate();
    return count;
}

void TWaveletQRSDetector::markCandidates(TChannelState& state, const Thresholds& thresholds, int from, int to) {
    if (from > to) return;
    const ScaleSamples& w1 = scales_[0];
    const ScaleSamples& w2 = scales_[1];
    const ScaleSamples& w3 = scales_[2];
    TMarker& marker = *state.marker;
    const double crossWindow = state.crossScaleWindowS * state.rate;

    // Maxima that persist across scales: one on w3, one of its sign on w2 near it, and every one of
    // that sign on w1 near that. Marking is idempotent, so each position of w2 and w1 is examined
    // once, for the signs that reach it, however many maxima on the coarser scale reach it.
    const int lowest = trunc(trunc(from - crossWindow) - crossWindow) - 1;
    const int highest = lastWithin(lastWithin(to + crossWindow) + crossWindow) + 1;
    // The reach of the coarser maxima is kept per position k at index k - origin, over lowest ..
    // highest. w3 is scanned whole; w2 and w1 only around the spans that a coarser maximum reaches.
    const int origin = lowest;
    const auto span = static_cast<std::size_t>(highest - lowest + 1);
    for (auto* reach : {&reach2_, &reach1_}) {
        for (std::vector<unsigned char>& bySign : *reach) bySign.assign(span, 0);
    }
    reached2_.clear();
    reached1_.clear();
    // Marks the positions within the cross-scale window of a maximum, and notes them as a span.
    // Maxima come in ascending position, so the spans do too, and a sign's positions are marked
    // only past the last one it already reaches: neighbouring maxima's windows overlap nearly whole.
    // Each sign has its own row, so that a run of positions is marked by one fill.
    using Reach = std::array<std::vector<unsigned char>, 2>;
    auto spread = [crossWindow, origin](Reach& reach, std::vector<std::pair<int, int>>& spans,
                                        std::array<int, 2>& reachedTo, int centre, int sign) {
        const std::size_t row = sign > 0 ? 0 : 1;
        const int first = trunc(centre - crossWindow) - origin;
        const int last = lastWithin(centre + crossWindow) - origin;
        int& to = reachedTo[row];
        unsigned char* marks = reach[row].data();
        const int from = std::max(first, to + 1);
        if (from <= last) std::fill(marks + from, marks + last + 1, 1);
        to = std::max(to, last);
        spans.emplace_back(first, last);
    };
    auto reached = [](const Reach& reach, int index, int sign) {
        return sign != 0 && reach[sign > 0 ? 0 : 1][static_cast<std::size_t>(index)] != 0;
    };
    // The maxima among the positions that a coarser maximum reaches, each position examined once
    // and in ascending order: the others are not reached and could not be marked. The spans lie
    // within the search's bounds; those that follow on from the last one are scanned with it.
    auto reachedExtrema = [this, origin](const std::vector<std::pair<int, int>>& spans, std::size_t scale,
                                         double threshold, int farthest) -> const std::vector<int>& {
        extrema_.clear();
        const auto scan = [&](int start, int last) {
            scales_[scale].extrema(origin + start, origin + last, threshold, farthest, extrema_);
        };
        int next = std::numeric_limits<int>::min();
        int runStart = 0;
        for (const auto& [first, last] : spans) {
            const int start = std::max(first, next);
            if (start > last) continue;
            if (start != next) {
                if (next != std::numeric_limits<int>::min()) scan(runStart, next - 1);
                runStart = start;
            }
            next = last + 1;
        }
        if (next != std::numeric_limits<int>::min()) scan(runStart, next - 1);
        return extrema_;
    };
    extrema_.clear();
    w3.extrema(from, to, thresholds.thr3, 2, extrema_);
    std::array<int, 2> reached2To{-1, -1};
    for (const int i : extrema_) spread(reach2_, reached2_, reached2To, i, signOf(w3[i]));
    std::array<int, 2> reached1To{-1, -1};
    for (const int j : reachedExtrema(reached2_, 1, thresholds.thr2, 3)) {
        const int sign = signOf(w2[j]);
        if (reached(reach2_, j - origin, sign)) spread(reach1_, reached1_, reached1To, j, sign);
    }
    for (const int k : reachedExtrema(reached1_, 0, thresholds.thr1, 4)) {
        const int sign = signOf(w1[k]);
        if (reached(reach1_, k - origin, sign)) marker.set(k, sign);
    }

    // The tests below only clear marks: the marks they may meet are listed once, and a listed
    // position whose mark has gone is passed over as a search of the marker would pass it.
    const double pairWindow = kPairWindowS * state.rate;
    const double sameSignWindow = state.sameSignWindowS * state.rate;
    const double widest = std::max(pairWindow, sameSignWindow);
    marks_.clear();
    const int lastListed = lastWithin(to + widest);
    for (auto k = marker.firstMark(trunc(from - widest), lastListed); k; k = marker.firstMark(*k + 1, lastListed)) {
        marks_.push_back(*k);
    }
    // Calls test(p, near) for every listed p in from .. to, ascending, with near the listed
    // positions in trunc(p - window) .. lastWithin(p + window). Both bounds grow with p.
    auto forEachListed = [this, from, to](double window, auto&& test) {
        const auto begin = std::lower_bound(marks_.begin(), marks_.end(), from) - marks_.begin();
        std::size_t low = 0;
        std::size_t high = 0;
        for (auto a = static_cast<std::size_t>(begin); a < marks_.size() && marks_[a] <= to; ++a) {
            const int p = marks_[a];
            const int first = trunc(p - window);
            const int last = lastWithin(p + window);
            while (marks_[low] < first) ++low;
            while (high < marks_.size() && marks_[high] <= last) ++high;
            test(p, std::span<const int>(marks_.data() + low, high - low));
        }
    };

    // A mark without an opposite one near it cannot be half of a QRS.
    forEachListed(pairWindow, [&](int i, std::span<const int> near) {
        const int mark = marker.get(i);
        if (mark == 0) return;
        if (std::none_of(near.begin(), near.end(), [&](int q) { return marker.get(q) == -mark; })) {
            marker.set(i, 0);
            ++state.rejected;
        }
    });

    // Of neighbouring marks of one sign, the one larger on w2 stays (p on a tie). Once p has lost
    // its mark it has no neighbours left to compare.
    forEachListed(sameSignWindow, [&](int p, std::span<const int> near) {
        for (const int q : near) {
            const int mark = marker.get(p);
            if (mark == 0) break;
            if (q == p || marker.get(q) != mark) continue;
            if (std::abs(w2[q]) > std::abs(w2[p])) {
                marker.set(p, 0);
            } else {
                marker.set(q, 0);
            }
            ++state.rejected;
        }
    });
}

TQRSDetector::BeatData TWaveletQRSDetector::delineateBeat(TChannelState& state, int f, int f2) {
    const DelineationScales scales{scales_[0], scales_[1], scales_[2], thresholds_.thr1, thresholds_.thr3, state.rate};
    const std::optional<std::int32_t> previousTEnd =
        state.hasTEnd ? std::optional<std::int32_t>(state.previousTEnd) : std::nullopt;
    const Delineation delineation = delineateWaves(scales, f, f2, state.averageRRS, previousTEnd);
    state.previousTEnd = delineation.nextTEnd;
    state.hasTEnd = true;
    return delineation.record;
}

} // namespace zazudi::beats
