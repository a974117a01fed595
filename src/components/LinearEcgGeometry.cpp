/*
 * Maps the strip's state to pixels. The constructor works out the scale, the rows, the gains and
 * each visible channel's mean over the window, and the other methods read those results, so a
 * changed state needs a new object. Sample values pass through y and yOfDeviation to a pixel row,
 * while beat times pass through timeToX to a column. Hit testing, labels, hatches and column
 * colours build on these two paths.
 */
#include "components/LinearEcgGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "components/TypeColour.h"
#include "signal/TSignal.h"

namespace zazudi::components {
namespace {

// Truncation toward zero that cannot overflow: a degenerate unit (0, infinite, NaN) gives a bounded
// value instead of undefined behaviour.
int truncToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, -limit, limit));
}

// Fixed point: the gain carries 8 fraction bits, and the second shift divides by the sample range.
// A channel range of 10 at a height unit of 1 gives a gain of 2560; with 12 bits, 40 pixels and a
// deviation of 409 this is 4090, then 163600 >> 12, so 39 pixels.
int shiftedProduct(int tenMillimetres, int gain, long long deviation, int resolution) {
    // Wide, so that an extreme gain cannot overflow; >> on a negative value is arithmetic.
    const std::int64_t scaled = (static_cast<std::int64_t>(gain) * deviation) >> 8;
    return static_cast<int>((static_cast<std::int64_t>(tenMillimetres) * scaled) >> resolution);
}

} // namespace

LinearEcgGeometry::LinearEcgGeometry(const LinearEcgState& state, int width, int height)
    : state_(state), width_(width), height_(height) {
    if (state.visibleTime > 0) pixelsPerSecond_ = width / state.visibleTime;
    // 1000 pixels over 10 s at a width unit of 1 give a square of 20 and a ten-millimetre length
    // of 40. When the visible time already contains the width unit, the unit cancels here.
    square_ = 0.2 * pixelsPerSecond_ * state.widthUnit;
    tenMillimetres_ = truncToInt(2 * square_);
    signal::TSignal* signal = state.signal;
    if (!signal) return;
    firstSample_ = signal->secondsToSamples(state.startTime);
    sampleCount_ = signal->secondsToSamples(state.visibleTime);
    resolution_ = std::clamp(signal->getResolution(), 0, 31);
    pacemakerMark_ = signal->getPacemakerMark();
    const int channels = std::min(signal->getChannelCount(), 4);
    for (int ch = 0; ch < channels; ++ch) {
        // Visible channels are packed into consecutive rows: with 0 and 2 shown, channel 2 gets
        // row 1.
        if (state.visibleChannels[static_cast<std::size_t>(ch)]) rows_[static_cast<std::size_t>(ch)] = rowCount_++;
        const signal::TChannel* channel = signal->getChannel(ch);
        gains_[static_cast<std::size_t>(ch)] =
            truncToInt((channel->getMaximum() - channel->getMinimum()) * 256 / state.heightUnit);
    }
    rowHeight_ = rowCount_ > 0 ? height / rowCount_ : 0;
    if (state.visibleTime <= 0 || sampleCount_ <= 0) return;
    // The window is read block by block through the cache, never sample by sample.
    std::vector<double> window(static_cast<std::size_t>(sampleCount_));
    for (int ch = 0; ch < channels; ++ch) {
        if (rows_[static_cast<std::size_t>(ch)] < 0) continue;
        signal->getSamples(ch, firstSample_, sampleCount_, window.data());
        long long sum = 0;
        for (double value : window) sum += static_cast<long long>(value);
        means_[static_cast<std::size_t>(ch)] = static_cast<int>(sum / sampleCount_);
    }
}

int LinearEcgGeometry::row(int channel) const {
    return channel >= 0 && channel < 4 ? rows_[static_cast<std::size_t>(channel)] : -1;
}

// The middle of the row plus the vertical offset in tenths of ten millimetres: row 1 of height
// 100, offset 3 and a length of 40 give 62 + 100 = 162.
int LinearEcgGeometry::baseline(int row) const {
    return truncToInt(tenMillimetres_ * 0.1 * state_.verticalOffset + (rowHeight_ / 2)) + row * rowHeight_;
}

int LinearEcgGeometry::y(int channel, int value) const {
    return yOfDeviation(channel, value - mean(channel));
}

int LinearEcgGeometry::yOfDeviation(int channel, int deviation) const {
    return baseline(row(channel)) - shiftedProduct(tenMillimetres_, gain(channel), deviation, resolution_);
}

// A pacemaker mark is a marker value, not a measurement, so the average of its neighbours replaces
// it: 101 and 104 give 102.
int LinearEcgGeometry::smoothedSample(int channel, int index) const {
    const int value = state_.signal->getSample(channel, index);
    if (value != pacemakerMark_) return value;
    return (state_.signal->getSample(channel, index - 1) + state_.signal->getSample(channel, index + 1)) >> 1;
}

int LinearEcgGeometry::timeToX(double seconds) const {
    return truncToInt((seconds - state_.startTime) * pixelsPerSecond_);
}

// Clips the beat to the view; {0, 0} means no overlap. With 100 pixels per second from 20 s, a
// beat from 19.8 to 20.6 s gives {0, 60}.
std::pair<int, int> LinearEcgGeometry::section(const beats::TBeat& beat) const {
    double t0 = beat.time;
    double t1 = t0 + beat.duration;
    const double end = state_.startTime + state_.visibleTime;
    if (t1 <= state_.startTime || t0 >= end) return {0, 0};
    t0 = std::max(t0, state_.startTime);
    t1 = std::min(t1, end);
    return {timeToX(t0), timeToX(t1)};
}

// Looks for the nearest trace point around the pointer and accepts a squared distance under 16: 2
// across and 3 down make 13, a hit. channel and sample may be overwritten even when the result is
// false, so callers must test it first.
bool LinearEcgGeometry::hitTest(int x, int y, int& channel, int& sample) const {
    signal::TSignal* signal = state_.signal;
    if (!signal || width_ < 1 || state_.visibleTime <= 0 || rowCount_ == 0) return false;
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return false;
    long long best = std::numeric_limits<long long>::max();
    for (int ch = 0; ch < 4; ++ch) {
        if (row(ch) < 0) continue;
        for (int cx = x - 4; cx <= x + 4; ++cx) {
            const int i = signal->secondsToSamples(cx * state_.visibleTime / width_ + state_.startTime);
            const long long dy = static_cast<long long>(this->y(ch, smoothedSample(ch, i))) - y;
            const long long d = static_cast<long long>(cx - x) * (cx - x) + dy * dy;
            if (d < best) {
                best = d;
                channel = ch;
                sample = i;
            }
        }
    }
    return best < 16;
}

// Each label ends 5 pixels left of its beat's fiducial, and earlier labels win: at width 40, a
// beat at x 100 takes 55 to 95, so one at 120, starting at 75, is dropped.
std::vector<RrLabel> LinearEcgGeometry::rrLabels(int width, int height, int top,
                                                  const std::vector<LabelBox>& reserved) const {
    constexpr int kGap = 4;
    std::vector<RrLabel> labels;
    beats::TBeatList* list = state_.beatList;
    if (!state_.signal || !list || rowCount_ == 0 || width <= 0) return labels;
    beats::TBeat beat;
    bool found = list->findBeatAt(state_.startTime, beat) || list->findBeatAfter(state_.startTime, beat);
    for (; found && state_.startTime + state_.visibleTime > beat.time; found = list->getNextBeat(beat.id, beat)) {
        if (!beat.valid) continue;
        const double rr = beat.getValue(beats::TBeat::RR);
        if (!(rr > 0)) continue;
        const int x = timeToX(beat.getMeasure(0, beats::TBeat::Fiducial));
        if (x < 0 || x >= width_) continue;
        const LabelBox box{x - width - 5, top, width, height};
        if (box.left < 0) continue;
        if (!labels.empty() && box.meets(labels.back().box, kGap)) continue;
        if (std::any_of(reserved.begin(), reserved.end(), [&box](const LabelBox& r) { return box.meets(r); })) continue;
        labels.push_back({beat.id, rr, box});
    }
    return labels;
}

// An RR of 0 or less marks a gap before that beat, hatched from the previous beat's end, or from
// column 0 for the first. A gap that crosses the view's end is included, so a right column may lie
// beyond the width.
std::vector<std::pair<int, int>> LinearEcgGeometry::missingBeatHatches() const {
    std::vector<std::pair<int, int>> hatches;
    beats::TBeatList* list = state_.beatList;
    if (!state_.signal || !list) return hatches;
    beats::TBeat beat;
    if (!list->findBeatAfter(state_.startTime, beat)) return hatches;
    if (beat.getValue(beats::TBeat::RR) <= 0) hatches.emplace_back(0, timeToX(beat.time));
    const double end = state_.startTime + state_.visibleTime;
    beats::TBeat next;
    while (end > beat.time && list->getNextValidBeat(beat.id, next)) {
        if (next.getValue(beats::TBeat::RR) <= 0) hatches.emplace_back(timeToX(beat.time + beat.duration), timeToX(next.time));
        beat = next;
    }
    return hatches;
}

// Columns outside valid beats keep -1. A beat without a class, or whose class is not found, takes
// the signal's colour.
std::vector<TColor> LinearEcgGeometry::columnColors(TColor signalColor) const {
    beats::TBeatList* list = state_.beatList;
    if (!list || width_ <= 0) return {};
    std::vector<TColor> colours(static_cast<std::size_t>(width_), -1);
    beats::TBeat beat;
    bool found = list->findBeatAt(state_.startTime, beat) || list->findBeatAfter(state_.startTime, beat);
    const double end = state_.startTime + state_.visibleTime;
    while (found && end > beat.time) {
        if (beat.valid) {
            TColor colour = signalColor;
            beats::TBeatClass* beatClass =
                state_.classification && beat.classId != 0 ? state_.classification->getClass(beat.classId) : nullptr;
            if (beatClass) colour = typeColor(beatClass->getLabel(), signalColor);
            const auto [left, right] = section(beat);
            std::fill(colours.begin() + std::clamp(left, 0, width_), colours.begin() + std::clamp(right, 0, width_), colour);
        }
        found = list->getNextBeat(beat.id, beat);
    }
    return colours;
}

TColor LinearEcgGeometry::typeColor(std::string_view label, TColor signalColor) const {
    return typeColour(state_.colorCodes, label, signalColor);
}

double LinearEcgGeometry::scrollStep(double visibleTime) {
    return visibleTime <= 1 ? 1.0 : 0.1 * visibleTime;
}

int LinearEcgGeometry::timeLabelStep(double secondsPerLabel) {
    for (int step : {1, 5, 10, 30}) {
        if (secondsPerLabel <= step) return step;
    }
    return 60;
}

int LinearEcgGeometry::firstTimeLabel(double clockSeconds, int step) {
    return ((truncToInt(std::floor(clockSeconds)) + step - 1) / step) * step;
}

// Shades by how early the beat is, up to 0.5 s; late beats count as on time. An RR 0.3 s short
// gives o = 76, so the low byte is 152 and the second byte 51.
TColor LinearEcgGeometry::rrColor(double rr, double averageRr) {
    if (!(rr > 0)) return 12632256;
    const double early = std::clamp(rr - averageRr, -0.5, 0.0);
    const int o = truncToInt(early * -2 * 127);
    return ((127 - o) << 8) | (2 * o);
}

LinearEcgGeometry::MinorGrid LinearEcgGeometry::minorGrid(double square) {
    if (square >= 50) return MinorGrid::DottedLines;
    if (square >= 20) return MinorGrid::Dots;
    return MinorGrid::None;
}

// Scans once for the top and once for the bottom, so a column clipped on both sides appears in two
// runs. A column whose highest exceeds its lowest was not drawn and ends a run. At height 100,
// highest {-3, -1, 5} with lowest {10, 20, 30} gives one top run, 0 to 1.
std::vector<ClipRun> LinearEcgGeometry::clippedRuns(const std::vector<int>& highest, const std::vector<int>& lowest,
                                                    int height) {
    std::vector<ClipRun> runs;
    const std::size_t columns = std::min(highest.size(), lowest.size());
    for (const bool top : {true, false}) {
        bool open = false;
        for (std::size_t col = 0; col < columns; ++col) {
            const bool drawn = highest[col] <= lowest[col];
            const bool out = drawn && (top ? highest[col] < 0 : lowest[col] >= height);
            const int x = static_cast<int>(col);
            if (out && open) {
                runs.back().right = x;
            } else if (out) {
                runs.push_back({x, x, top});
            }
            open = out;
        }
    }
    return runs;
}

} // namespace zazudi::components
