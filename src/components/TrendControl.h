#pragma once

#include <functional>
#include <string>

#include "components/ChartPanelLayout.h"
#include "components/DisplayInput.h"
#include "components/TrendState.h"

namespace zazudi::components {

class TrendValues;

// The rules of the trend chart apart from any widget: the setters, selecting a sample, and what
// drags, clicks, the keypad's + and - and the wheel do to the time and value windows. Coordinates
// are picture pixels (the paint box); the widget tells the control the picture's size.
//
// The user moves the windows only; the limits change only through setValues, setTimeLimits and
// setValueLimits, and reset returns to them. A zoom that would leave a window empty, inverted or not
// finite is not applied to that window: such a window shows nothing, and the user could not get out
// of it but by reset.
class TrendControl {
public:
    // onChanged: the picture changed (repaint); onSelectTime: a sample was selected (by a setter or
    // by the user); the selection is in state().selectedTime and selectedValue.
    TrendControl(std::function<void()> onChanged, std::function<void()> onSelectTime);

    const TrendState& state() const noexcept { return state_; }

    // Borrowed; null detaches. The limits and the time window become the source's time span, and the
    // value limits widen to take in its values.
    void setValues(const TrendValues* values);
    void setStyle(TrendState::TGraphStyle style);
    // Selects the last sample at or before t (the first when t lies before it) and fires
    // onSelectTime; nothing without samples, for a t that is not finite, or when t is the time
    // already selected.
    void setSelectedTime(double t);
    // The limits and the windows; no redraw.
    void setTimeLimits(double start, double end) { state_.setTimeLimits(start, end); }
    void setValueLimits(double minimum, double maximum) { state_.setValueLimits(minimum, maximum); }
    // Stored only: the drawing chooses its own steps; the value interval pads normalize's window.
    void setScaleInterval(double timeInterval, double valueInterval) { state_.setScaleInterval(timeInterval, valueInterval); }
    void setNumberFormat(const std::string& pattern) { state_.setNumberFormat(pattern); }
    void setTitle(const std::string& title);
    void setColor(TColor colour);
    void clear() {}
    // The windows back to the limits; redraws.
    void reset();
    // The value window around the source's finite values, padded by the value interval on both
    // sides (±interval without any); no redraw.
    void normalize();
    // The time of the first and of the last sample, 0 without samples.
    double startTime() const;
    double endTime() const;
    void updateGraphic();

    void setPictureSize(int width, int height);
    int pictureWidth() const noexcept { return width_; }
    int pictureHeight() const noexcept { return height_; }
    ChartCursor cursorAt(int x, int y, bool ctrl) const;

    // A press outside the plot area starts a drag of both windows, one inside it a range selection;
    // only the left button acts.
    void mouseDown(MouseButton button, int x, int y);
    // A drag pans both windows with the pointer, or with Ctrl zooms them (right or up narrows).
    void mouseMove(int x, int y, bool ctrl);
    // Any button: ends a drag. A range selection of some width narrows the time window to it and
    // selects the sample at its middle; one of no width keeps the window.
    void mouseUp();
    // Selects the sample at the column of a click strictly inside the plot area.
    void click(int x, int y);
    // The keypad's + narrows the time window to 3/4 (not below a second), - widens it to 3/2 (not
    // beyond 10 days), around the selected time or the window's middle. False for other keys.
    bool keyDown(DisplayKey key);
    // A wheel turn of delta (120 a notch, forward positive) at a point: over the bottom strip it
    // scrolls the time window, or with Shift zooms it, by delta / 4 pixels of the picture's width;
    // over the left strip the value window by the picture's height. False, and nothing changed,
    // elsewhere.
    bool wheel(int delta, int x, int y, bool shift);

private:
    void changed();
    ChartPanelLayout layout() const { return {width_, height_}; }

    TrendState state_;
    std::function<void()> onChanged_;
    std::function<void()> onSelectTime_;
    // The picture of a new chart's panel.
    int width_ = 292;
    int height_ = 175;
    bool axisDragging_ = false;
    int lastX_ = 0;
    int lastY_ = 0;
};

} // namespace zazudi::components
