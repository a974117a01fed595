/*
 * Turns mouse, key and wheel input into changes of the time and value windows in state_, and
 * reports through two callbacks, one for a repaint and one for a selected sample. A drag runs
 * through mouseDown, mouseMove and mouseUp, with axisDragging_ and state_.rangeSelecting telling
 * which of its two kinds is under way. Clicks and range selections both go through
 * setSelectedTime, which picks an actual sample. The picture's size has to be current before input
 * arrives, since the layout and the conversion of pixels into time and value depend on it.
 */
#include "components/TrendControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "components/ChartDrag.h"
#include "components/ChartMapping.h"
#include "components/ChartScale.h"
#include "components/TrendGeometry.h"
#include "components/TrendValues.h"

namespace zazudi::components {

namespace {

// Times count in days, so a second is 1/86400.
constexpr double kOneSecond = 1.0 / 86400.0;
constexpr double kTenDays = 10.0;

} // namespace

TrendControl::TrendControl(std::function<void()> onChanged, std::function<void()> onSelectTime)
    : onChanged_(std::move(onChanged)), onSelectTime_(std::move(onSelectTime)) {}

void TrendControl::changed() {
    if (onChanged_) onChanged_();
}

void TrendControl::updateGraphic() { changed(); }

void TrendControl::setValues(const TrendValues* values) {
    state_.values = values;
    // Without a source, or with an empty one, both times are 0. This comes first because the value
    // limits are widened separately below, and only when there is a source.
    setTimeLimits(startTime(), endTime());
    if (values) includeValuesInLimits(state_, *values);
    changed();
}

void TrendControl::setStyle(TrendState::TGraphStyle style) {
    state_.style = style;
    changed();
}

void TrendControl::setSelectedTime(double t) {
    const TrendValues* values = state_.values;
    // The count check matters for the index below: sampleAtOrBefore returns 0 for an empty source
    // too, where no sample 0 exists.
    if (values == nullptr || values->count() <= 0 || !std::isfinite(t) || t == state_.selectedTime) return;
    // The cursor snaps to the sample, so a time between two samples selects again each time.
    const int i = TrendGeometry::sampleAtOrBefore(*values, t);
    state_.selectedTime = values->time(i);
    state_.selectedValue = values->value(i);
    changed();
    // Fired last, so that a listener finds the new time and value already in the state.
    if (onSelectTime_) onSelectTime_();
}

void TrendControl::setTitle(const std::string& title) {
    if (title == state_.title) return;
    state_.title = title;
    changed();
}

void TrendControl::setColor(TColor colour) {
    if (colour == state_.color) return;
    state_.color = colour;
    changed();
}

void TrendControl::reset() {
    state_.viewStart = state_.timeLimitStart;
    state_.viewEnd = state_.timeLimitEnd;
    state_.viewMin = state_.valueLimitMin;
    state_.viewMax = state_.valueLimitMax;
    changed();
}

void TrendControl::normalize() {
    const double pad = state_.valueInterval;
    double lo = 0.0;
    double hi = 0.0;
    bool any = false;
    if (const TrendValues* values = state_.values) {
        const int count = values->count();
        for (int i = 0; i < count; ++i) {
            const double v = values->value(i);
            if (!std::isfinite(v)) continue;
            // The first finite value replaces the initial 0, which would otherwise count as a
            // value. Values 60 and 100 with an interval of 10 give the window 50 to 110, not -10
            // to 110.
            lo = any ? std::fmin(lo, v) : v;
            hi = any ? std::fmax(hi, v) : v;
            any = true;
        }
    }
    state_.viewMin = lo - pad;
    state_.viewMax = hi + pad;
}

double TrendControl::startTime() const {
    const TrendValues* values = state_.values;
    return values != nullptr && values->count() > 0 ? values->time(0) : 0.0;
}

double TrendControl::endTime() const {
    const TrendValues* values = state_.values;
    return values != nullptr && values->count() > 0 ? values->time(values->count() - 1) : 0.0;
}

void TrendControl::setPictureSize(int width, int height) {
    width_ = width;
    height_ = height;
}

ChartCursor TrendControl::cursorAt(int x, int y, bool ctrl) const { return layout().cursorAt(x, y, ctrl); }

void TrendControl::mouseDown(MouseButton button, int x, int y) {
    if (button != MouseButton::Left) return;
    if (layout().outsidePlot(x, y)) {
        axisDragging_ = true;
        lastX_ = x;
        lastY_ = y;
        return;
    }
    state_.rangeSelecting = true;
    // Both ends start at the same column, so a press released without moving has no width and
    // leaves the window to mouseUp unchanged.
    state_.rangeStartX = state_.rangeEndX = x;
}

void TrendControl::mouseMove(int x, int y, bool ctrl) {
    if (axisDragging_) {
        // Per pixel of the whole picture, not of the plot area.
        const double gt = (state_.viewEnd - state_.viewStart) * (x - lastX_) / width_;
        // Negated because y grows downwards while values grow upwards.
        const double gv = -(state_.viewMax - state_.viewMin) * (y - lastY_) / height_;
        if (ctrl) {
            // With Ctrl the two ends move in opposite directions, otherwise together. For a time
            // window of 0 to 10 in a picture 200 pixels wide, a drag of 20 pixels to the right
            // makes gt 1: panning gives -1 to 9, zooming 1 to 9.
            ChartDrag::moveWindow(state_.viewStart, state_.viewEnd, gt, -gt);
            ChartDrag::moveWindow(state_.viewMin, state_.viewMax, gv, -gv);
        } else {
            ChartDrag::moveWindow(state_.viewStart, state_.viewEnd, -gt, -gt);
            ChartDrag::moveWindow(state_.viewMin, state_.viewMax, -gv, -gv);
        }
        // The next move counts from here, so each one applies only the pixels travelled since the
        // last.
        lastX_ = x;
        lastY_ = y;
        changed();
    } else if (state_.rangeSelecting) {
        const ChartRect plot = layout().plotArea();
        state_.rangeEndX = std::max(plot.left, std::min(x, plot.right));
        changed();
    }
}

void TrendControl::mouseUp() {
    if (state_.rangeSelecting && state_.rangeStartX != state_.rangeEndX) {
        const int from = std::min(state_.rangeStartX, state_.rangeEndX);
        const int to = std::max(state_.rangeStartX, state_.rangeEndX);
        const ChartRect plot = layout().plotArea();
        const double start = state_.viewStart;
        // Scaled by the plot's width, unlike the drags on the scales. With the plot from column 50
        // to 250 and a window of 0 to 10, a pixel is 0.05; a range from column 90 to 150 becomes 2
        // to 5, and the time selected is 3.5.
        const double perPixel = (state_.viewEnd - state_.viewStart) / (plot.right - plot.left);
        const double newStart = start + (from - plot.left) * perPixel;
        const double newEnd = start + (to - plot.left) * perPixel;
        if (usableWindow(newStart, newEnd)) {
            state_.viewStart = newStart;
            state_.viewEnd = newEnd;
            setSelectedTime(newStart + (newEnd - newStart) / 2);
        }
    }
    axisDragging_ = false;
    state_.rangeSelecting = false;
    // Comes after the flags are cleared, because the change reported by setSelectedTime above
    // still had rangeSelecting set.
    changed();
}

void TrendControl::click(int x, int y) {
    const ChartPanelLayout picture = layout();
    if (!picture.plotArea().containsStrictly(x, y)) return;
    const ChartMapping mapping(picture.plotArea(), state_.viewStart, state_.viewEnd, state_.viewMin, state_.viewMax);
    setSelectedTime(mapping.xAt(x));
}

bool TrendControl::keyDown(DisplayKey key) {
    const double width = state_.viewEnd - state_.viewStart;
    double newWidth = 0.0;
    // The limit is tested on the width before the step, so 8 days still widen to 12. At the limit
    // the key changes nothing but still counts as handled.
    if (key == DisplayKey::NumpadPlus && width > kOneSecond)
        newWidth = width * 3.0 / 4.0;
    else if (key == DisplayKey::NumpadMinus && width < kTenDays)
        newWidth = width * 3.0 / 2.0;
    else
        return key == DisplayKey::NumpadPlus || key == DisplayKey::NumpadMinus;
    // A selected time of 0 stands for no selection, and the zoom then keeps the window's middle.
    const double centre = state_.selectedTime > 0.0 ? state_.selectedTime : state_.viewStart + width / 2;
    const double newStart = centre - newWidth / 2;
    const double newEnd = centre + newWidth / 2;
    if (usableWindow(newStart, newEnd)) {
        state_.viewStart = newStart;
        state_.viewEnd = newEnd;
    }
    changed();
    return true;
}

bool TrendControl::wheel(int delta, int x, int y, bool shift) {
    // Whole pixels: a notch of 120 gives 30, and a delta smaller than 4 either way gives 0. In a
    // picture 300 pixels wide, a notch moves a time window of 0 to 10 on to 1 to 11, or with Shift
    // narrows it to 1 to 9.
    const int pixels = delta / 4;
    const ChartPanelLayout picture = layout();
    if (picture.bottomStrip().containsInclusive(x, y)) {
        const double e = (state_.viewEnd - state_.viewStart) * pixels / width_;
        ChartDrag::moveWindow(state_.viewStart, state_.viewEnd, e, shift ? -e : e);
    } else if (picture.leftStrip().containsInclusive(x, y)) {
        const double f = (state_.viewMax - state_.viewMin) * pixels / height_;
        ChartDrag::moveWindow(state_.viewMin, state_.viewMax, f, shift ? -f : f);
    } else {
        return false;
    }
    changed();
    return true;
}

} // namespace zazudi::components
