#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "components/ColorCodes.h"
#include "components/LinearEcgState.h"

namespace zazudi::beats {
class TBeat;
}

namespace zazudi::components {

// A text's box in strip pixels: columns [left, left + width), rows [top, top + height).
struct LabelBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Boxes that share a pixel, or come closer than gap pixels, meet.
    bool meets(const LabelBox& other, int gap = 0) const {
        return left < other.left + other.width + gap && other.left < left + width + gap &&
               top < other.top + other.height + gap && other.top < top + height + gap;
    }
};

// An RR value's label over the strip: the beat it belongs to and where it stands.
struct RrLabel {
    int beatId;
    double rr;
    LabelBox box;
};

// Columns [left, right] over which a trace runs past the strip's top (or bottom) edge.
struct ClipRun {
    int left = 0;
    int right = 0;
    bool top = true;
    bool operator==(const ClipRun&) const = default;
};

// The pixel arithmetic of the ECG strip for one state and strip size, computed afresh for every
// drawing and every hit test: pixels per second, the paper square, the rows and baselines, the
// window's samples and channel means, and where a time, a beat or a sample value lands. Integer
// traces use arithmetic right shifts, as the strip has always drawn them. No Qt.
class LinearEcgGeometry {
public:
    // The window's channel means are summed here, block by block through the signal's cache.
    LinearEcgGeometry(const LinearEcgState& state, int width, int height);

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    double pixelsPerSecond() const noexcept { return pixelsPerSecond_; }  // T
    double square() const noexcept { return square_; }                    // G: 5 mm of paper
    int tenMillimetres() const noexcept { return tenMillimetres_; }       // M: 1 mV at height unit 1
    int firstSample() const noexcept { return firstSample_; }             // s0
    int sampleCount() const noexcept { return sampleCount_; }             // n
    int rowCount() const noexcept { return rowCount_; }                   // K
    int rowHeight() const noexcept { return rowHeight_; }                 // R
    // The row of a shown channel, -1 for a hidden one.
    int row(int channel) const;
    int baseline(int row) const;
    int gain(int channel) const { return gains_[static_cast<std::size_t>(channel)]; }
    int mean(int channel) const { return means_[static_cast<std::size_t>(channel)]; }
    // The y of sample value v of a shown channel.
    int y(int channel, int value) const;
    // The y of a deviation from the channel's mean (value - mean already taken).
    int yOfDeviation(int channel, int deviation) const;
    // Sample i as drawn: a pacemaker mark is replaced by the mean of its two neighbours.
    int smoothedSample(int channel, int index) const;
    // x of a time, truncated toward zero.
    int timeToX(double seconds) const;
    // The columns [left, right) a beat's section takes, cut at the window; {0, 0} outside it.
    std::pair<int, int> section(const beats::TBeat& beat) const;

    // The trace sample nearest to the point within 4 pixels: its channel and sample index.
    bool hitTest(int x, int y, int& channel, int& sample) const;

    // The RR labels of the window, each width x height pixels and ending 5 pixels left of its beat's
    // mark at row top. Left to right, a label is left out where it would start left of the strip,
    // come within 4 pixels of the label kept before it, or meet a reserved box (the leads' names):
    // at 200 bpm the beats stand closer than a label is wide, and overlapping labels cut each other
    // to "RR 0,3".
    std::vector<RrLabel> rrLabels(int width, int height, int top, const std::vector<LabelBox>& reserved) const;

    // Gaps before beats without a valid RR, as [left, right) column ranges.
    std::vector<std::pair<int, int>> missingBeatHatches() const;
    // One colour per column: the type colour of the valid beat there, -1 elsewhere (drawn in the
    // trace colour). Empty without a beat list.
    std::vector<TColor> columnColors(TColor signalColor) const;

    // The trace colour of a beat of the class label: the colour code under the label's basic type
    // (the part before "/"), else under the colour table's name of that type ("Ventricular" for
    // "V"), else the signal colour. A code that holds no colour gives the signal colour.
    TColor typeColor(std::string_view label, TColor signalColor) const;

    // Seconds one arrow key or wheel notch scrolls.
    static double scrollStep(double visibleTime);
    // The clock-label step in seconds for labels that need that many seconds each.
    static int timeLabelStep(double secondsPerLabel);
    // The first label at or after clock second h on the step.
    static int firstTimeLabel(double clockSeconds, int step);
    // The annotation colour of a beat: silver without a positive RR, else from dark green (not
    // early) to red (0.5 s or more earlier than the average).
    static TColor rrColor(double rr, double averageRr);
    enum class MinorGrid { None, Dots, DottedLines };
    static MinorGrid minorGrid(double square);
    // Where the traces leave the strip: per column the highest and lowest y any trace reaches
    // (highest > lowest: no trace there), gathered into runs of neighbouring columns, top runs
    // before bottom runs, each left to right. Rows may overlap one another, as leads do on paper;
    // only the strip's own edges cut a wave.
    static std::vector<ClipRun> clippedRuns(const std::vector<int>& highest, const std::vector<int>& lowest,
                                            int height);
    static bool majorGrid(double square) { return square >= 10; }

private:
    const LinearEcgState& state_;
    int width_;
    int height_;
    double pixelsPerSecond_ = 0.0;
    double square_ = 0.0;
    int tenMillimetres_ = 0;
    int firstSample_ = 0;
    int sampleCount_ = 0;
    int rowCount_ = 0;
    int rowHeight_ = 0;
    int resolution_ = 8;
    int pacemakerMark_ = 0;
    std::array<int, 4> rows_{-1, -1, -1, -1};
    std::array<int, 4> gains_{};
    std::array<int, 4> means_{};
};

} // namespace zazudi::components
