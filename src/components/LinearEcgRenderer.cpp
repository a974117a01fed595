/*
 * Paints an ECG strip with a QPainter, from the paper grid up to the caliper. draw() computes the
 * pixel geometry, puts it with the state and colours into one Context and passes that to the
 * drawing steps from back to front, so a later step covers an earlier one. Column colours and the
 * per-column extents are set up just before the traces; the trace steps fill the extents as they
 * draw, and the clip marks read them afterwards. Lead name boxes come from one function, used both
 * to draw the names and to keep RR texts off them. Steps share the painter, so pens, brushes and
 * background modes set by one step carry over to the next unless reset.
 */
#include "components/LinearEcgRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QLine>
#include <QPolygon>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "components/CubicResample.h"
#include "components/LinearEcgGeometry.h"
#include "components/QtColor.h"
#include "platform/FormatDateTime.h"
#include "platform/FormatFloat.h"
#include "platform/FormatSettings.h"
#include "signal/TPacemakerFinder.h"
#include "signal/TSignal.h"

namespace zazudi::components {
namespace {

// Red sits in the low byte of a colour and blue in the third: 255 is the red of the clip wedges,
// 16711680 (0xFF0000) the blue of the caliper.
constexpr TColor kHatchColor = 13684944;
constexpr TColor kPacemakerColor = 128;
constexpr TColor kCaliperColor = 16711680;
constexpr TColor kClipMarkColor = 255;
// Letters and colour codes run in parallel: drawAnnotations uses index j for both and reads the
// beat's measure j + 1, so a change of order in one table must be made in the other and must still
// match the measure numbers.
constexpr const char* kWaveLetters[] = {"P", "Q", "R", "S", "T"};
constexpr const char* kWaveCodes[] = {"PLabel", "QLabel", "RLabel", "SLabel", "TLabel"};

// The size is in pixels, not points, so metrics taken from the font alone, as nameLabels does,
// don't depend on a device's resolution. Qt refuses a pixel size of 0 or less, hence the minimum
// of 1.
QFont stripFont(const LinearEcgState& state, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, state.fontPixelSize));
    font.setBold(bold);
    return font;
}

// Text whose top-left corner is at (x, y), as the strip places its texts.
void textAt(QPainter& painter, int x, int y, const QString& text) {
    // drawText takes the baseline of the text, so the font's ascent is added to the top. The
    // ascent is that of the painter's current font, which must therefore be set before the call.
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

// Lines drawn in runs of one colour: a pen change per run, not per column.
class ColouredLines {
public:
    // A width below 1 is raised to 1, because Qt treats a pen of width 0 as cosmetic and draws it
    // one pixel wide whatever the painter's scaling.
    ColouredLines(QPainter& painter, int width) : painter_(painter), width_(std::max(1, width)) {}
    // The last run has no colour change after it, so it is drawn here. The object must go out of
    // scope while the painter is still in the state the lines need, before a restore() or anything
    // meant to lie on top.
    ~ColouredLines() { flush(); }

    // Collects a line and draws the run before it when the colour changes. Columns coloured A, A,
    // B draw two lines in A when B arrives, and B waits for the next change or the destructor.
    void add(TColor colour, const QLine& line) {
        if (colour != colour_) {
            flush();
            colour_ = colour;
        }
        lines_.append(line);
    }
    // Leaves its pen set on the painter, so whatever draws next has to choose its own. An empty
    // run changes nothing, which covers the first add().
    void flush() {
        if (lines_.isEmpty()) return;
        painter_.setPen(QPen(toQColor(colour_), width_));
        painter_.drawLines(lines_);
        lines_.clear();
    }

private:
    QPainter& painter_;
    int width_;
    TColor colour_ = -1;
    QVector<QLine> lines_;
};

} // namespace

// What the steps of one draw() call share. It holds references to the painter, state and geometry,
// so it must not outlive that call.
struct LinearEcgRenderer::Context {
    QPainter& painter;
    const LinearEcgState& state;
    const LinearEcgGeometry& geometry;
    int width;
    int height;
    TColor background;
    TColor signalColor;
    std::vector<TColor> columnColors;  // empty without a beat list
    // Per column the highest and lowest y a trace reaches, for the marks of waves the edges cut.
    std::vector<int> highest;
    std::vector<int> lowest;

    // Widens a column's extent to take in both values; y grows downwards, so the highest point is
    // the smallest y. Columns outside the vectors are ignored, which keeps the calibrator's
    // columns out of the clip marks.
    void reach(int column, int y1, int y2) {
        if (column < 0 || column >= static_cast<int>(highest.size())) return;
        const auto at = static_cast<std::size_t>(column);
        highest[at] = std::min({highest[at], y1, y2});
        lowest[at] = std::max({lowest[at], y1, y2});
    }
    // Counts the line's whole vertical range for each column it crosses: a line from (10, 5) to
    // (12, -3) gives columns 10, 11 and 12 a highest y of -3. A steep stroke over a few columns is
    // thus marked over all of them.
    void reach(const QLine& line) {
        const int left = std::min(line.x1(), line.x2());
        const int right = std::max(line.x1(), line.x2());
        for (int column = left; column <= right; ++column) reach(column, line.y1(), line.y2());
    }

    // The trace colour at a column. Without a beat list, outside the strip, or where the entry is
    // -1 (no valid beat there), it falls back to the signal colour, so callers need no check of
    // their own.
    TColor columnColor(int column) const {
        if (columnColors.empty() || column < 0 || column >= width) return signalColor;
        const TColor colour = columnColors[static_cast<std::size_t>(column)];
        return colour == -1 ? signalColor : colour;
    }
};

// The size is truncated to whole pixels, and the steps work in strip pixels with (0, 0) at the
// target's corner. save() and restore() enclose all of it, so the caller gets its painter state
// back; the early return comes before save() to keep the pair balanced.
void LinearEcgRenderer::draw(QPainter& painter, const QRectF& target, const LinearEcgState& state) const {
    const int width = static_cast<int>(target.width());
    const int height = static_cast<int>(target.height());
    if (width <= 0 || height <= 0) return;
    painter.save();
    painter.translate(target.topLeft());
    // Set after the translation, so the rectangle is in strip pixels. It replaces any clip the
    // caller had until the final restore().
    painter.setClipRect(QRect(0, 0, width, height));
    // Without antialiasing, whole-pixel grid lines and traces stay sharp instead of spreading over
    // two pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const LinearEcgGeometry geometry(state, width, height);
    Context c{painter, state, geometry, width, height, state.colorCodes.color("Background"),
              state.colorCodes.color("Signal"), {}, {}, {}};
    if (state.fillBackground) painter.fillRect(QRect(0, 0, width, height), toQColor(c.background));
    drawHatches(c);
    drawHighlight(c);
    drawSelection(c);
    if (state.showGrid) drawGrid(c);
    if (state.signal && state.visibleTime != 0 && geometry.rowCount() > 0) {
        // Must come before the trace steps, which ask columnColor() for their pens; until it is
        // filled the signal colour is returned.
        c.columnColors = geometry.columnColors(c.signalColor);
        // The calibrator's columns hold no trace.
        const int traceColumns = std::max(0, width - static_cast<int>(std::ceil(calibratorWidth(c))));
        // The extents start inverted, highest at the largest int and lowest at the smallest, so
        // the first reach() sets both. A column no trace touches keeps highest > lowest, which
        // clippedRuns takes as no trace.
        c.highest.assign(static_cast<std::size_t>(traceColumns), std::numeric_limits<int>::max());
        c.lowest.assign(static_cast<std::size_t>(traceColumns), std::numeric_limits<int>::min());
        // With fewer samples than columns, neighbouring samples are joined by lines; otherwise a
        // column stands for one or more samples and shows their range. 1000 samples on 1200
        // columns are expanded, 2500 are compressed.
        if (geometry.sampleCount() < width) {
            // The calibrator's columns are its own, as they are when the strip is compressed.
            painter.save();
            painter.setClipRect(QRect(0, 0, width - static_cast<int>(std::ceil(calibratorWidth(c))), height),
                                Qt::IntersectClip);
            drawSignalExpanded(c);
            painter.restore();
        } else {
            drawSignalCompressed(c);
        }
        drawCalibrator(c);
        drawClipMarks(c);
    }
    drawPacemaker(c);
    if (state.showTimeLabels) drawTimeLabels(c);
    if (state.showAnnotations) drawAnnotations(c);
    // After the annotations, so that a wave's letter never covers a lead's name; the RR texts keep
    // clear of the names (LinearEcgGeometry::rrLabels).
    drawNameLabels(c);
    drawCaliper(c);
    painter.restore();
}

void LinearEcgRenderer::drawHatches(Context& c) {
    const QBrush hatch(toQColor(kHatchColor), Qt::BDiagPattern);
    for (const auto& [left, right] : c.geometry.missingBeatHatches()) {
        if (right > left) c.painter.fillRect(QRect(left, 0, right - left, c.height), hatch);
    }
}

// Cuts the highlight to the window before converting it. For a window of 10 to 20 s, a highlight
// of 12 to 30 s is filled from 12 to 20, while one of 2 to 5 s gives left at 10 and right at 5 and
// so draws nothing. The negated comparison also turns away NaN.
void LinearEcgRenderer::drawHighlight(Context& c) {
    const LinearEcgState& s = c.state;
    if (!s.signal || s.visibleTime == 0 || !(s.highlightEnd > s.highlightStart)) return;
    const int left = c.geometry.timeToX(std::max(s.highlightStart, s.startTime));
    const int right = c.geometry.timeToX(std::min(s.highlightEnd, s.startTime + s.visibleTime));
    if (right > left) c.painter.fillRect(QRect(left, 0, right - left, c.height), toQColor(s.colorCodes.color("Highlight")));
}

void LinearEcgRenderer::drawSelection(Context& c) {
    const LinearEcgState& s = c.state;
    if (!s.beatList || s.selectedBeats.empty()) return;
    // Beat ids follow time: only the ids of the beats in the window can show.
    beats::TBeat beat;
    // The first candidate is the beat in progress at the window's start, else the next one after
    // it.
    if (!s.beatList->findBeatAt(s.startTime, beat) && !s.beatList->findBeatAfter(s.startTime, beat)) return;
    const int first = beat.id;
    if (!s.beatList->findBeatBefore(s.startTime + s.visibleTime, beat)) return;
    const int last = beat.id;
    const QColor outline = toQColor(s.colorCodes.color("SignalSelect"));
    const QColor fill = toQColor(s.colorCodes.color("BackSelect"));
    // Starts at the first selected id in the window instead of walking the whole selection. If the
    // window holds no beat, last comes before first and the loop ends at once.
    for (auto id = s.selectedBeats.lower_bound(first); id != s.selectedBeats.end() && *id <= last; ++id) {
        if (!s.beatList->getBeat(*id, beat)) continue;
        const auto [left, right] = c.geometry.section(beat);
        if (right <= left) continue;
        const QRect box(left, 0, right - left, c.height);
        // Qt adds the pen's width to a stroked rectangle's size. Taking one pixel off each side
        // lets the 2-pixel outline fill the section exactly: 50 columns become 48 plus 2, with
        // nothing spilling into the neighbouring beat.
        c.painter.setPen(QPen(outline, 2));
        c.painter.setBrush(QBrush(fill, beat.valid ? Qt::SolidPattern : Qt::DiagCrossPattern));
        c.painter.drawRect(box.adjusted(1, 1, -1, -1));
        if (s.focused) {
            // A raised frame three pixels wide inside the section.
            c.painter.setBrush(Qt::NoBrush);
            for (int i = 0; i < 3; ++i) {
                const QRect frame = box.adjusted(i, i, -1 - i, -1 - i);
                // White along the top and left and gray along the bottom and right make the frame
                // look raised.
                c.painter.setPen(QPen(Qt::white, 1));
                c.painter.drawLine(frame.topLeft(), frame.topRight());
                c.painter.drawLine(frame.topLeft(), frame.bottomLeft());
                c.painter.setPen(QPen(Qt::gray, 1));
                c.painter.drawLine(frame.bottomLeft(), frame.bottomRight());
                c.painter.drawLine(frame.topRight(), frame.bottomRight());
            }
        }
    }
    // The fill would otherwise carry over into later steps that draw outlines.
    c.painter.setBrush(Qt::NoBrush);
}

void LinearEcgRenderer::drawGrid(Context& c) {
    const LinearEcgState& s = c.state;
    if (!s.signal || s.visibleTime == 0) return;
    const double square = c.geometry.square();
    const QColor colour = toQColor(s.colorCodes.color("Grid"));
    // Adds up the step as a double and rounds for each line, so errors don't build up: a step of
    // 7.6 gives lines at 0, 8, 15, 23 and 30. The step must be above zero for the loops to end.
    const auto lines = [&c](double step) {
        QVector<QLine> result;
        for (double x = 0; x < c.width; x += step) result.append(QLine(int(x + 0.5), 0, int(x + 0.5), c.height));
        for (double y = 0; y < c.height; y += step) result.append(QLine(0, int(y + 0.5), c.width, int(y + 0.5)));
        return result;
    };
    // A square is 5 mm of paper, so a fifth of it is 1 mm: 4 pixels for a square of 20.
    const double millimetre = square * 0.2;
    switch (LinearEcgGeometry::minorGrid(square)) {
    case LinearEcgGeometry::MinorGrid::DottedLines:
        c.painter.setPen(QPen(colour, 1, Qt::DotLine));
        c.painter.drawLines(lines(millimetre));
        break;
    case LinearEcgGeometry::MinorGrid::Dots: {
        QPolygon dots;
        for (double x = 0; x < c.width; x += millimetre) {
            for (double y = 0; y < c.height; y += millimetre) dots.append(QPoint(int(x + 0.5), int(y + 0.5)));
        }
        c.painter.setPen(QPen(colour, 1));
        c.painter.drawPoints(dots);
        break;
    }
    case LinearEcgGeometry::MinorGrid::None:
        break;
    }
    // Drawn after the fine grid, so the solid lines lie over its dots.
    if (LinearEcgGeometry::majorGrid(square)) {
        c.painter.setPen(QPen(colour, 1));
        c.painter.drawLines(lines(square));
    }
}

// Draws the shown channels where samples are wider apart than columns: straight lines from sample
// to sample, or a cubic curve worked out for each column. Both record their reach for the clip
// marks.
void LinearEcgRenderer::drawSignalExpanded(Context& c) {
    const LinearEcgState& s = c.state;
    const LinearEcgGeometry& g = c.geometry;
    const int s0 = g.firstSample();
    const int n = g.sampleCount();
    if (n <= 0) return;
    const double perSample = static_cast<double>(c.width) / n;
    for (int ch = 0; ch < 4; ++ch) {
        if (g.row(ch) < 0) continue;
        ColouredLines lines(c.painter, s.traceWidth);
        if (s.interpolateMode == LinearEcgState::InterpolateMode::Linear) {
            // The position stays fractional and is truncated only for drawing. At 1.2 columns per
            // sample the points fall at 0, 1, 2, 3 and 4, and the trace still ends at the right
            // edge.
            double x = 0.0;
            QPoint from(0, g.y(ch, g.smoothedSample(ch, s0)));
            for (int i = s0; i < s0 + n; ++i) {
                const TColor colour = c.columnColor(static_cast<int>(x));
                x += perSample;
                // The last pass reads sample s0 + n, one past the window, so that the trace runs
                // up to the right edge instead of stopping one sample short.
                const QPoint to(static_cast<int>(x), g.y(ch, g.smoothedSample(ch, i + 1)));
                lines.add(colour, QLine(from, to));
                c.reach(QLine(from, to));
                from = to;
            }
        } else {
            // Three samples more than the window, from one before it to two after it, give the
            // resampler neighbours on both sides. For s0 = 500 and n = 100 these are samples 499
            // to 601.
            std::vector<double> samples(static_cast<std::size_t>(n) + 3);
            s.signal->getSamples(ch, s0 - 1, n + 3, samples.data());
            std::vector<double> columns(static_cast<std::size_t>(c.width));
            cubicResample(samples, n, 0, c.width, columns.data());
            // Scales a fractional value with the integer traces' closing right shift, which rounds
            // downwards. With M = 40, gain 256, resolution 8 and a deviation of 200, scaled is
            // 8000 and the point lies 31 pixels above the baseline; for -200 it lies 32 below. The
            // result is subtracted because y grows downwards.
            const auto yOf = [&](double value) {
                const double scaled = g.tenMillimetres() * static_cast<double>(g.gain(ch)) * (value - g.mean(ch)) / 256;
                // Converting NaN, infinity or a value beyond the integer's range would be
                // undefined, so these become 0 or are clamped first. The shift below is held to 0
                // to 31 for the same reason.
                const long long whole = std::isfinite(scaled) ? static_cast<long long>(std::clamp(scaled, -1e15, 1e15)) : 0;
                return g.baseline(g.row(ch)) - static_cast<int>(whole >> std::clamp(s.signal->getResolution(), 0, 31));
            };
            QPoint from(0, yOf(columns[0]));
            for (int col = 1; col < c.width; ++col) {
                const QPoint to(col, yOf(columns[static_cast<std::size_t>(col)]));
                lines.add(c.columnColor(col), QLine(from, to));
                c.reach(QLine(from, to));
                from = to;
            }
        }
    }
    // Marks closer than 2 columns would run together. While the caliper is dragged they appear
    // even if switched off, showing the samples.
    if (perSample >= 2 && (s.sampleMarks || (s.caliperActive && s.caliperDragging))) drawSampleMarks(c);
}

// Puts a small box on the stored samples, not the smoothed ones, so at a pacemaker mark the box
// can stand away from the line. It needs at least one sample, which drawSignalExpanded has
// checked.
void LinearEcgRenderer::drawSampleMarks(Context& c) {
    const LinearEcgGeometry& g = c.geometry;
    const double perSample = static_cast<double>(c.width) / g.sampleCount();
    c.painter.setPen(QPen(toQColor(c.signalColor), 1));
    c.painter.setBrush(toQColor(c.background));
    for (int ch = 0; ch < 4; ++ch) {
        if (g.row(ch) < 0) continue;
        double x = 0.0;
        for (int i = g.firstSample(); i < g.firstSample() + g.sampleCount(); ++i) {
            const int y = g.y(ch, c.state.signal->getSample(ch, i));
            // With its 1-pixel outline the rectangle covers 3 x 3 pixels, centred on the sample.
            c.painter.drawRect(QRect(static_cast<int>(x) - 1, y - 1, 2, 2));
            x += perSample;
        }
    }
    c.painter.setBrush(Qt::NoBrush);
}

// Columns kept free at the right edge for the calibration pulse: a square of 40 pixels at width
// unit 0.5 takes 80. A hidden calibrator gives 0, so callers can subtract the result without
// asking whether it is shown.
double LinearEcgRenderer::calibratorWidth(const Context& c) {
    return c.state.showCalibrator ? c.geometry.square() / c.state.widthUnit : 0.0;
}

// Draws one vertical line per column from the smallest to the largest sample that falls there, so
// a narrow spike survives however many samples share the column.
void LinearEcgRenderer::drawSignalCompressed(Context& c) {
    const LinearEcgState& s = c.state;
    const LinearEcgGeometry& g = c.geometry;
    const double calibrator = calibratorWidth(c);
    std::vector<int> minima(static_cast<std::size_t>(c.width));
    std::vector<int> maxima(static_cast<std::size_t>(c.width));
    for (int ch = 0; ch < 4; ++ch) {
        if (g.row(ch) < 0) continue;
        const signal::TChannel* channel = s.signal->getChannel(ch);
        // Starting from the mean gives a column without a result of its own a deviation of zero
        // instead of the previous channel's values, as the buffers are reused.
        std::fill(minima.begin(), minima.end(), g.mean(ch));
        std::fill(maxima.begin(), maxima.end(), g.mean(ch));
        channel->getMinMax(g.firstSample(), g.sampleCount(), minima.data(), maxima.data(), 0, c.width,
                           s.signal->getPacemakerMark(), false);
        {
            ColouredLines lines(c.painter, s.traceWidth);
            for (int col = 0; col < c.width && col < c.width - calibrator; ++col) {
                const int y1 = g.yOfDeviation(ch, minima[static_cast<std::size_t>(col)] - g.mean(ch));
                const int y2 = g.yOfDeviation(ch, maxima[static_cast<std::size_t>(col)] - g.mean(ch));
                lines.add(c.columnColor(col), QLine(col, y1, col, y2));
                c.reach(col, y1, y2);
            }
        }
    }
}

// Every strip carries its calibration, whatever the resolution it is drawn at: on a printed page the
// samples spread over more pixels than they are, and a strip without its pulse cannot be measured.
void LinearEcgRenderer::drawCalibrator(Context& c) {
    const LinearEcgState& s = c.state;
    const LinearEcgGeometry& g = c.geometry;
    const double calibrator = calibratorWidth(c);
    if (calibrator <= 0) return;
    for (int ch = 0; ch < 4; ++ch) {
        if (g.row(ch) < 0) continue;
        // A 1-mV pulse between three quarters and one quarter of the calibrator from the right edge.
        const int base = g.baseline(g.row(ch));
        // The pulse swings this far to both sides of the baseline. A square of 20 pixels at height
        // unit 1 gives 40 pixels from bottom to top, which is 10 mm of paper for 1 mV.
        const double half = g.square() / s.heightUnit;
        // A height unit of 0 gives no finite height; the pulse then becomes a flat line instead of
        // an undefined conversion.
        const int u = std::isfinite(half) ? static_cast<int>(std::clamp(half, -1e6, 1e6)) : 0;
        // On a strip 1200 wide with a calibrator of 40, the line starts at column 1160, rises at
        // 1170 and falls at 1190.
        const int rise = c.width - static_cast<int>(calibrator * 3 * 0.25);
        const int fall = c.width - static_cast<int>(calibrator * 0.25);
        c.painter.setPen(QPen(toQColor(c.signalColor), std::max(1, s.traceWidth)));
        int level = base + u;
        for (int col = std::max(0, static_cast<int>(std::ceil(c.width - calibrator))); col < c.width; ++col) {
            c.painter.drawPoint(col, level);
            if (col == rise || col == fall) {
                const int next = col == rise ? base - u : base + u;
                c.painter.drawLine(col, level, col, next);
                level = next;
            }
        }
    }
}

// A wave taller than the strip is cut at its edge, and a cut R wave looks like a flat-topped one. The
// strip keeps the gain it states (its calibration pulse and the report's heading give it), so the
// cut is marked instead: a red wedge on the edge over the columns where the trace runs past it.
void LinearEcgRenderer::drawClipMarks(Context& c) {
    const std::vector<ClipRun> runs = LinearEcgGeometry::clippedRuns(c.highest, c.lowest, c.height);
    if (runs.empty()) return;
    // A millimetre of paper deep, seen on a screen and small beside the wave on a zoomed strip.
    const double size = std::max(6.0, std::min(c.geometry.square() * 0.2, 16.0));
    const int depth = static_cast<int>(size);
    const QColor colour = toQColor(kClipMarkColor);
    c.painter.save();
    // Smooths the wedges' slanted sides; the restore() below switches it off again for the steps
    // that follow.
    c.painter.setRenderHint(QPainter::Antialiasing, true);
    c.painter.setPen(Qt::NoPen);
    c.painter.setBrush(colour);
    for (const ClipRun& run : runs) {
        const int edge = run.top ? 0 : c.height;
        const int inward = run.top ? depth : -depth;
        // The wedge spans its run but is never narrower than its depth, give or take a pixel, so a
        // one-column spike still shows. Columns 300 to 319 give a wedge from 300 to 320; columns
        // 300 to 301 at depth 6 give one from 298 to 304.
        const int half = std::max(depth / 2, (run.right - run.left + 1) / 2);
        const int middle = (run.left + run.right + 1) / 2;
        // The wedge points out of the strip, where the wave went on.
        const QPoint wedge[] = {{middle - half, edge + inward}, {middle + half, edge + inward}, {middle, edge}};
        c.painter.drawPolygon(wedge, 3);
    }
    c.painter.restore();
}

void LinearEcgRenderer::drawPacemaker(Context& c) {
    const LinearEcgState& s = c.state;
    const LinearEcgGeometry& g = c.geometry;
    if (!s.signal || g.rowCount() == 0 || !s.pacemakerFinder || g.sampleCount() <= 0) return;
    c.painter.setPen(QPen(toQColor(kPacemakerColor), g.pixelsPerSecond() > 150 ? 3 : 2));
    const int s0 = g.firstSample();
    const int end = s0 + g.sampleCount();
    // Each search starts one past the last mark, or it would find the same one again. A result of
    // 0 or less, or one at or past the window's end, stops the loop.
    for (int p = s.pacemakerFinder->find(s0, end); p > 0 && p < end; p = s.pacemakerFinder->find(p + 1, end)) {
        // Multiplied in 64 bits: 2,000,000 samples times 1200 columns already exceeds a 32-bit
        // int.
        const int x = static_cast<int>((static_cast<long long>(p - s0) * c.width) / g.sampleCount());
        for (int ch = 0; ch < 4; ++ch) {
            if (g.row(ch) < 0) continue;
            const int centre = g.yOfDeviation(ch, g.mean(ch));
            c.painter.drawLine(x, centre - (g.tenMillimetres() >> 1), x, centre + (g.tenMillimetres() >> 1));
        }
    }
}

void LinearEcgRenderer::drawTimeLabels(Context& c) {
    const LinearEcgState& s = c.state;
    if (!(s.visibleTime > 0)) return;
    c.painter.setFont(stripFont(s, true));
    c.painter.setPen(toQColor(s.colorCodes.color("TimeLabel")));
    // On the paper's colour: a trace running through the bottom row crossed the date and the clock.
    c.painter.setBackground(toQColor(c.background));
    c.painter.setBackgroundMode(Qt::OpaqueMode);
    const QFontMetrics metrics = c.painter.fontMetrics();
    const int textWidth = metrics.horizontalAdvance(QStringLiteral("00:00:00"));
    const int textHeight = metrics.height();
    // Turns the room a label needs into seconds: 60 pixels of text plus a gap of 10, on a strip
    // showing 10 s over 1000 pixels, need 0.7 s per label.
    const int step = LinearEcgGeometry::timeLabelStep((textWidth + 10) * s.visibleTime / c.width);
    const int clockRow = c.height - textHeight - 5;
    // The date stands first on the clock's row and the clock labels keep clear of it: a row higher,
    // the date of a short strip ran into the last lead's name.
    int clear = 0;
    // The start is counted in days, so the window's offset in seconds is divided by 86400. The
    // date shown is that of the window's start, which can be a day or more after the recording's.
    if (s.signalStart > 0) {
        const QString date = QString::fromStdString(
            platform::formatDateTime(platform::formatSettings().shortDateFormat, s.signalStart + s.startTime / 86400));
        textAt(c.painter, 5, clockRow, date);
        clear = 5 + metrics.horizontalAdvance(date) + 8;
    }
    // Seconds since midnight at the left edge: a start at noon with the window at 90 s gives
    // 43290, or 12:01:30. The value may run past 86400, and the hour's remainder by 24 folds it,
    // so 90000 reads 01:00:00. Without a start date the labels count from the signal's beginning.
    const double clock = (s.signalStart - std::floor(s.signalStart)) * 24 * 60 * 60 + s.startTime;
    const double lastLabel = std::floor(clock + s.visibleTime);
    // An infinite or NaN time could be neither converted to a whole second nor serve as the loop's
    // end.
    if (std::isfinite(clock) && std::isfinite(lastLabel)) {
        for (long long second = LinearEcgGeometry::firstTimeLabel(clock, step); second <= lastLabel; second += step) {
            const int x = static_cast<int>(c.width * (second - clock) / s.visibleTime);
            // Centred on its second; a label the strip's edge would cut is left out rather than shown in part.
            const int left = x - textWidth / 2;
            if (left < clear || left + textWidth > c.width) continue;
            const QString text =
                QString::asprintf("%02lld:%02lld:%02lld", (second / 3600) % 24, (second / 60) % 60, second % 60);
            textAt(c.painter, left, clockRow, text);
        }
    }
    // Opaque mode would otherwise put a background box behind texts of later steps.
    c.painter.setBackgroundMode(Qt::TransparentMode);
}

// Measures the lead names and places them, for drawNameLabels to draw and drawAnnotations to
// reserve. It uses the bold font drawNameLabels sets; if the two differed, RR texts would keep
// clear of the wrong boxes.
std::vector<std::pair<LabelBox, QString>> LinearEcgRenderer::nameLabels(const Context& c) {
    const LinearEcgState& s = c.state;
    const LinearEcgGeometry& g = c.geometry;
    std::vector<std::pair<LabelBox, QString>> names;
    if (!s.signal || g.rowCount() == 0) return names;
    const QFontMetrics metrics(stripFont(s, true));
    // The offset counts tenths of M, that is millimetres of paper at height unit 1. With M = 80
    // and an offset of 5 the first name's top is at 40 + 10 = 50, and with rows 150 high the next
    // is at 200.
    int y = static_cast<int>(g.tenMillimetres() * 0.1 * s.verticalOffset);
    for (int ch = 0; ch < 4; ++ch) {
        if (g.row(ch) < 0) continue;
        const QString name = QString::fromUtf8(s.signal->getChannel(ch)->getName());
        if (!name.isEmpty()) names.push_back({LabelBox{5, y + 10, metrics.horizontalAdvance(name), metrics.height()}, name});
        // Moves on for a channel without a name too, so the names below stay beside their own
        // rows.
        y += g.rowHeight();
    }
    return names;
}

void LinearEcgRenderer::drawNameLabels(Context& c) {
    const LinearEcgState& s = c.state;
    c.painter.setFont(stripFont(s, true));
    c.painter.setPen(toQColor(s.colorCodes.color("NameLabel")));
    c.painter.setBackground(toQColor(c.background));
    c.painter.setBackgroundMode(Qt::OpaqueMode);
    for (const auto& [box, name] : nameLabels(c)) textAt(c.painter, box.left, box.top, name);
    c.painter.setBackgroundMode(Qt::TransparentMode);
}

// Marks the window's valid beats with a triangle at the top and, when zoomed in far enough, adds
// the RR line and value and the wave points with their letters.
void LinearEcgRenderer::drawAnnotations(Context& c) {
    const LinearEcgState& s = c.state;
    const LinearEcgGeometry& g = c.geometry;
    TColor waveColours[5];
    for (int j = 0; j < 5; ++j) waveColours[j] = s.colorCodes.color(kWaveCodes[j]);
    if (!s.signal || !s.beatList || g.rowCount() == 0) return;
    // Below this many pixels per second only the triangles are drawn, as texts and wave letters
    // would crowd together.
    const bool detailed = g.pixelsPerSecond() >= s.annotationDetail;
    c.painter.setFont(stripFont(s, false));
    const platform::FormatSettings& forms = platform::formatSettingsOr(s.numberForms);
    const QFontMetrics metrics = c.painter.fontMetrics();
    // The widest RR text the strip writes: a pause of ten seconds or more adds a digit.
    const int rrWidth = metrics.horizontalAdvance(QString::fromStdString(platform::formatFloat(" RR 00.00 ", 10.0, forms)));
    std::vector<LabelBox> names;
    for (const auto& name : nameLabels(c)) names.push_back(name.first);
    // Keyed by beat id because the geometry leaves out labels that would collide. A beat missing
    // here still gets its RR line, just no value.
    std::map<int, RrLabel> rrLabels;
    for (const RrLabel& label : g.rrLabels(rrWidth, metrics.height(), 8, names)) rrLabels.emplace(label.beatId, label);
    c.painter.setBackground(toQColor(c.background));
    beats::TBeat beat;
    bool found = s.beatList->findBeatAt(s.startTime, beat) || s.beatList->findBeatAfter(s.startTime, beat);
    for (; found && s.startTime + s.visibleTime > beat.time; found = s.beatList->getNextBeat(beat.id, beat)) {
        if (!beat.valid) continue;
        const double rr = beat.getValue(beats::TBeat::RR);
        const QColor colour = toQColor(LinearEcgGeometry::rrColor(rr, beat.getValue(beats::TBeat::AverageRR)));
        const int x = g.timeToX(beat.getMeasure(0, beats::TBeat::Fiducial));
        // The loop picks beats by their time, but the mark stands at the fiducial measure, which
        // can fall outside the strip even for a beat in the window.
        if (x >= 0 && x < c.width) {
            c.painter.setPen(QPen(colour, 1));
            c.painter.setBrush(colour);
            c.painter.drawPolygon(QPolygon({QPoint(x - 3, 2), QPoint(x, 10), QPoint(x + 3, 2)}));
            c.painter.setBrush(Qt::NoBrush);
            if (detailed && rr > 0) {
                // The RR back to the previous beat, and its value in seconds.
                c.painter.setPen(QPen(colour, 2));
                // Runs back by the RR interval less 2 pixels, to stop just short of the previous
                // beat: 0.8 s at 100 pixels per second gives a line of 78. A part left of the
                // strip is cut by the clip.
                c.painter.drawLine(x - (static_cast<int>(rr * g.pixelsPerSecond()) - 2), 6, x, 6);
                // The value stands left of its beat, right-aligned in its box.
                if (const auto label = rrLabels.find(beat.id); label != rrLabels.end()) {
                    const QString text = QString::fromStdString(platform::formatFloat(" RR 0.00 ", rr, forms));
                    const LabelBox& box = label->second.box;
                    c.painter.setBackgroundMode(Qt::OpaqueMode);
                    textAt(c.painter, box.left + box.width - metrics.horizontalAdvance(text), box.top, text);
                    c.painter.setBackgroundMode(Qt::TransparentMode);
                }
            }
        }
        // Placed outside the check on the beat's own mark, so waves that fall on the strip are
        // drawn even if the triangle does not.
        if (!detailed) continue;
        for (int ch = 0; ch < 4; ++ch) {
            if (g.row(ch) < 0) continue;
            for (int j = 0; j < 5; ++j) {
                if (!beat.hasMeasure(ch, j + 1)) continue;
                const double t = beat.getMeasure(ch, j + 1);
                const int wx = g.timeToX(t);
                if (wx < 0 || wx >= c.width) continue;
                // Takes the smoothed sample, as the linear trace does, so the dot sits on the
                // line.
                const int wy = g.y(ch, g.smoothedSample(ch, s.signal->secondsToSamples(t)));
                const QColor wave = toQColor(waveColours[j]);
                c.painter.setPen(QPen(wave, 1));
                c.painter.setBrush(wave);
                c.painter.drawEllipse(QRect(wx - 2, wy - 2, 4, 4));
                c.painter.setBrush(Qt::NoBrush);
                c.painter.setBackgroundMode(Qt::OpaqueMode);
                textAt(c.painter, wx - 2, wy + 15, QString::fromLatin1(kWaveLetters[j]));
                c.painter.setBackgroundMode(Qt::TransparentMode);
            }
        }
    }
}

// Draws the measuring line between two samples of one channel, a cross at both ends, and a box
// with the time, voltage and paper height between them. A hidden channel has no row and draws
// nothing.
void LinearEcgRenderer::drawCaliper(Context& c) {
    const LinearEcgState& s = c.state;
    const LinearEcgGeometry& g = c.geometry;
    if (!s.signal || c.width < 1 || !(s.visibleTime > 0) || g.rowCount() == 0 || !s.caliperActive ||
        g.row(s.caliperChannel) < 0)
        return;
    const int ch = s.caliperChannel;
    const int x1 = g.timeToX(s.signal->samplesToSeconds(s.caliperStartSample));
    const int x2 = g.timeToX(s.signal->samplesToSeconds(s.caliperEndSample));
    const int y1 = g.y(ch, g.smoothedSample(ch, s.caliperStartSample));
    const int y2 = g.y(ch, g.smoothedSample(ch, s.caliperEndSample));
    const QColor blue = toQColor(kCaliperColor);
    c.painter.setBrush(Qt::NoBrush);
    c.painter.setPen(QPen(blue, 1, Qt::DotLine));
    c.painter.drawLine(x1, y1, x2, y2);
    c.painter.setPen(QPen(blue, 2));
    for (const QPoint end : {QPoint(x1, y1), QPoint(x2, y2)}) {
        c.painter.drawLine(end.x() - 7, end.y(), end.x() + 7, end.y());
        c.painter.drawLine(end.x(), end.y() - 7, end.x(), end.y() + 7);
    }
    // The ends may be dragged in either order, so the sign is dropped. With both ends on the same
    // sample there is nothing to measure, and the box is left out.
    const double dt = std::fabs(s.signal->samplesToSeconds(s.caliperEndSample - s.caliperStartSample));
    if (!(dt > 0)) return;
    const double scale = s.signal->getChannel(ch)->getScale();
    const int dv = s.signal->getSample(ch, s.caliperEndSample) - s.signal->getSample(ch, s.caliperStartSample);
    // The channel's scale turns sample units into millivolts, and 1 mV is 10 mm divided by the
    // height unit, as for the calibration pulse. A difference of 200 at scale 0.005 reads 1.0 mV,
    // with 10 mm at height unit 1 and 5 mm at 2.
    const double millivolts = std::fabs(dv * scale);
    const double millimetres = std::fabs(10 / s.heightUnit * scale * dv);
    // In the strip's number form, as its RR texts beside it.
    const platform::FormatSettings& forms = platform::formatSettingsOr(s.numberForms);
    const std::string text = platform::formatFloat("0.000", dt, forms) + " " + s.secondsLabel + " / " +
                             platform::formatFloat("0.0", millivolts, forms) + " " + s.millivoltsLabel + " (" +
                             platform::formatFloat("0", millimetres, forms) + " " + s.millimetersLabel + ")";
    c.painter.setFont(stripFont(s, false));
    const QString shown = QString::fromStdString(text);
    const QFontMetrics metrics = c.painter.fontMetrics();
    const int textWidth = metrics.horizontalAdvance(shown);
    const int textHeight = metrics.height();
    // The box stands up and to the right of whichever end lies further right, clear of its cross.
    // For ends at x = 300 and 420, the latter at y = 90, and text 16 high, it starts at x = 427
    // and spans y = 53 to 83, with the text 7 pixels inside.
    const int x = std::max(x1, x2) + 7;
    const int y = (x1 < x2 ? y2 : y1) - 7;
    c.painter.setPen(QPen(Qt::black, 1));
    c.painter.setBrush(Qt::white);
    c.painter.drawRect(QRect(x, y - textHeight - 14, textWidth + 14, textHeight + 14));
    c.painter.setBrush(Qt::NoBrush);
    textAt(c.painter, x + 7, y - textHeight - 7, shown);
}

} // namespace zazudi::components
