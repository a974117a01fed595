#pragma once

#include <cstdint>
#include <functional>

#include "components/CompressedEcgState.h"
#include "components/DisplayInput.h"

namespace zazudi::components {

// The rules of the compressed ECG display, apart from any widget: the setters, the coupling of the
// start time to a scroll position counted in lines, and what the keys, the wheel, a click and the
// focus do. The widget maps Qt's input to these calls and the results back to the screen.
class CompressedEcgControl {
public:
    // The keypad's + makes the lines shorter, its - longer.
    using Key = DisplayKey;

    // onChanged: the page or the scroll range changed (repaint, re-range the scroll bar);
    // onSelectBeat: the selection was set by the user's input.
    CompressedEcgControl(std::function<void()> onChanged, std::function<void()> onSelectBeat);

    const CompressedEcgState& state() const noexcept { return state_; }

    // Borrowed models; the owner detaches them before it frees one.
    void setSignal(signal::TSignal* signal);
    void setBeatList(beats::TBeatList* beatList);
    void setBeatClassification(beats::TBeatClassification* classification);
    void setPacemakerFinder(signal::TPacemakerFinder* finder);
    // Forgets all four models, keeping the page's settings.
    void detach();
    void setSelectionMode(int mode);
    void setSelectedBeatId(std::int32_t id);

    void setStartTime(double seconds);
    // Below 10 s is ignored; a new length restarts the page at the start of the recording.
    void setLineLength(double seconds);
    // Below 1 is ignored; a new count restarts the page at the start of the recording.
    void setLineCount(int count);
    bool getVisibleChannel(int channel) const;
    void setVisibleChannel(int channel, bool visible);
    int getVisibleChannelCount() const { return state_.visibleChannelCount(); }
    double getChannelHeight(int channel) const;
    // Stored only: the caller calls updateGraphic after the channels it sets.
    void setChannelHeight(int channel, double factor);
    void setSignalStart(double dateTime);
    // Colour -1 removes the code.
    void setColorCode(std::string_view name, TColor colour);
    // Every colour of a colour group (base, point and class colours) as it stands.
    void setColorGroup(const database::EcgColorData& group);
    void updateGraphic();

    // The scroll position, in lines from the start of the recording, and its range.
    int scrollPosition() const noexcept { return scrollPosition_; }
    int scrollMaximum() const noexcept { return scrollMaximum_; }
    int scrollPageStep() const noexcept { return state_.lineCount; }
    // The user moved the scroll bar.
    void setScrollPosition(int position);

    // The size of the page in pixels, for the clicks.
    void setPageSize(int width, int height);

    // False, and nothing done, without a signal or for a key the page does not answer.
    bool keyDown(Key key);
    // Whole wheel steps, positive forward. With Control they change the line length as the + and -
    // keys do, otherwise they scroll a line each. Nothing without a signal.
    void wheel(int steps, bool control);
    // A left click at a pixel of the page.
    void leftPress(int x, int y);
    void setFocused(bool focused);

    // Scroll range and position from the start time, then a repaint.
    void changed();

private:
    bool beatMode() const;
    double page() const { return state_.lineCount * state_.lineLength; }
    void moveScroll(int position);
    void updateScroll();
    void selectionChanged();
    void select(std::int32_t id);
    void lineShorter();
    void lineLonger();
    void pageDown();
    void pageUp();
    void home();
    void end();
    // Right and Left: the next (previous) valid beat; Down and Up: the beat a line below (above).
    void stepToValid(bool forward);
    void stepLine(bool down);
    // A beat reached by the arrows: selected, the page moved by at most one line to follow it.
    void arrowTo(std::int32_t id, double time, bool forward);

    CompressedEcgState state_;
    std::function<void()> onChanged_;
    std::function<void()> onSelectBeat_;
    int scrollPosition_ = 0;
    int scrollMaximum_ = 10;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
};

} // namespace zazudi::components
