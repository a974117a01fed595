#pragma once

#include <functional>
#include <set>
#include <string>

#include "components/DisplayInput.h"
#include "components/LinearEcgState.h"

namespace zazudi::database {
struct EcgColorData;
}

namespace zazudi::components {

// The strip's scroll bar in tenths of a second.
struct ScrollBarModel {
    int maximum = 0;
    int position = 0;
    int singleStep = 1;
    int pageStep = 100;
};

// The rules of the ECG strip without a widget: every setter, the scroll arithmetic, and what each
// key, mouse press, mouse move and wheel step does to the state, the selection and the caliper.
// The widget turns Qt's input into these calls and draws the state; tests drive it directly.
class LinearEcgControl {
public:
    using Key = DisplayKey;
    using Button = MouseButton;
    using Modifiers = KeyModifiers;

    // The state changed: draw it again (the scroll bar may have changed too).
    std::function<void()> onRepaint;
    // The selection or the current beat changed.
    std::function<void()> onSelectBeat;
    // The scroll bar or the wheel moved the view.
    std::function<void()> onScroll;

    const LinearEcgState& state() const noexcept { return state_; }
    const ScrollBarModel& scrollBar() const noexcept { return scrollBar_; }

    // The model objects are borrowed; detach forgets all four before their owner frees them.
    void setSignal(signal::TSignal* signal);
    void setBeatList(beats::TBeatList* beatList);
    void setBeatClassification(beats::TBeatClassification* classification);
    void setPacemakerFinder(signal::TPacemakerFinder* finder);
    void detach();

    void setSelectionMode(int mode);
    void setSelectedBeatId(int id);
    void setSelectedBeats(const std::set<int>& ids);
    void setStartTime(double seconds);
    // Clamped to 1 .. 60 s; the visible time follows the width unit.
    void setViewTime(double seconds);
    bool getVisibleChannel(int channel) const;
    void setVisibleChannel(int channel, bool visible);
    int getVisibleChannelCount() const;
    void setInterpolateMode(LinearEcgState::InterpolateMode mode);
    void setSampleMarks(bool on);
    void setHeightUnit(double unit);
    void setWidthUnit(double unit);
    void setSignalStart(double dateTime);
    void setShowAnnotations(bool on);
    void setShowCalibrator(bool on);
    // -1 removes the code; it is then drawn in its default.
    void setColorCode(std::string_view name, TColor colour);
    void setColorGroup(const database::EcgColorData& group);
    // from = to = 0: no highlight.
    void setHighlight(double from, double to);
    void setUnitLabels(std::string seconds, std::string millivolts, std::string millimetres);

    // The widget's size; the strip is the widget less the 20-pixel scroll bar, at least 40 x 20.
    void setSize(int width, int height);
    void setFocused(bool focused);

    // False when the key was ignored (no signal): the owner's key handling is then not run either.
    bool keyDown(Key key, Modifiers modifiers);
    void mouseDown(Button button, Modifiers modifiers, int x, int y);
    void mouseMove(bool leftHeld, int x, int y);
    // Whole wheel steps (positive away from the user); with Ctrl they zoom, otherwise they scroll.
    void wheel(int steps, bool ctrl);
    // The user moved the scroll bar to a position in tenths of a second.
    void scrollBarMoved(int position);

    bool hitTest(int x, int y, int& channel, int& sample) const;

    // Re-ranges the scroll bar (which may pull the start back into the signal) and redraws.
    void changed();

private:
    bool selectionOn() const;
    double duration() const;
    void zoom(bool in);
    void scroll(bool forward);
    void stepBeat(bool forward, bool ctrl);
    void selectBeatAt(const Modifiers& modifiers, int clickedId);
    void repaint();
    void selectionChanged();
    void scrolled();

    LinearEcgState state_;
    ScrollBarModel scrollBar_;
};

} // namespace zazudi::components
