/*
 * Holds the view state of a compressed ECG page and turns setters, keys, wheel and clicks into
 * changes of that state. Most changes end in changed(), which brings the scroll position and the
 * start time into agreement and then calls the redraw callback. The scroll position counts lines
 * while the start time is in seconds, so anything that alters the line length, line count or
 * signal has to pass through there. Selection by the user is reported through a second callback.
 * Keys and wheel do nothing without a signal, and beat selection also needs mode 1 and a beat
 * list.
 */
#include "components/CompressedEcgControl.h"

#include <algorithm>
#include <cmath>

#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "components/CompressedEcgGeometry.h"
#include "signal/TSignal.h"

namespace zazudi::components {

namespace {

constexpr double kShortestSetLine = 10.0;
// The line-length keys and Control with the wheel step by ten seconds between these limits.
constexpr double kLineStep = 10.0;
constexpr double kShortestStepped = 10.0;
constexpr double kLongestStepped = 30.0;

} // namespace

CompressedEcgControl::CompressedEcgControl(std::function<void()> onChanged, std::function<void()> onSelectBeat)
    : onChanged_(std::move(onChanged)), onSelectBeat_(std::move(onSelectBeat)) {}

// The start time is reset first, so that changed() cannot carry the old signal's position over to
// the new one. The redraw callback may run twice, once from updateScroll() and once from
// changed().
void CompressedEcgControl::setSignal(signal::TSignal* signal) {
    state_.signal = signal;
    state_.startTime = 0.0;
    updateScroll();
    changed();
}

void CompressedEcgControl::setBeatList(beats::TBeatList* beatList) {
    state_.beatList = beatList;
    changed();
}

void CompressedEcgControl::setBeatClassification(beats::TBeatClassification* classification) {
    state_.classification = classification;
    changed();
}

void CompressedEcgControl::setPacemakerFinder(signal::TPacemakerFinder* finder) {
    state_.pacemakerFinder = finder;
    changed();
}

// Drops the pointers without deleting what they point at. All four are cleared before changed(),
// so the redraw callback finds none of the old objects in the state. Colours and page settings
// stay.
void CompressedEcgControl::detach() {
    state_.signal = nullptr;
    state_.beatList = nullptr;
    state_.classification = nullptr;
    state_.pacemakerFinder = nullptr;
    changed();
}

// Stored without a redraw; the value counts at the next key or click, and 1 is the one that allows
// beat selection.
void CompressedEcgControl::setSelectionMode(int mode) { state_.selectionMode = mode; }

// Redraws but does not call the selection callback, so a caller that sets the beat itself gets no
// echo. The id is not checked against the list.
void CompressedEcgControl::setSelectedBeatId(std::int32_t id) {
    state_.selectedBeatId = id;
    changed();
}

void CompressedEcgControl::setStartTime(double seconds) {
    state_.startTime = seconds;
    changed();
}

void CompressedEcgControl::setLineLength(double seconds) {
    // Written as a negated >= so that NaN is refused along with lengths below 10 s.
    if (!(seconds >= kShortestSetLine)) return;
    state_.lineLength = seconds;
    updateScroll();
    changed();
}

void CompressedEcgControl::setLineCount(int count) {
    if (count < 1) return;
    state_.lineCount = count;
    updateScroll();
    changed();
}

bool CompressedEcgControl::getVisibleChannel(int channel) const {
    // The range test comes first and guards the array index; a channel out of range counts as
    // hidden.
    return channel >= 0 && channel < CompressedEcgState::kChannels && state_.visibleChannels[static_cast<std::size_t>(channel)];
}

void CompressedEcgControl::setVisibleChannel(int channel, bool visible) {
    if (channel < 0 || channel >= CompressedEcgState::kChannels) return;
    bool& flag = state_.visibleChannels[static_cast<std::size_t>(channel)];
    if (flag == visible) return;
    flag = visible;
    changed();
}

double CompressedEcgControl::getChannelHeight(int channel) const {
    if (channel < 0 || channel >= CompressedEcgState::kChannels) return 0.0;
    return state_.channelHeights[static_cast<std::size_t>(channel)];
}

// Unlike the visibility setter this does not redraw; the new height shows at the next redraw, for
// instance through updateGraphic().
void CompressedEcgControl::setChannelHeight(int channel, double factor) {
    if (channel < 0 || channel >= CompressedEcgState::kChannels) return;
    state_.channelHeights[static_cast<std::size_t>(channel)] = factor;
}

void CompressedEcgControl::setSignalStart(double dateTime) {
    state_.signalStart = dateTime;
    changed();
}

void CompressedEcgControl::setColorCode(std::string_view name, TColor colour) {
    state_.colorCodes.set(name, colour);
    changed();
}

void CompressedEcgControl::setColorGroup(const database::EcgColorData& group) {
    state_.colorCodes.applyGroup(group);
    changed();
}

void CompressedEcgControl::updateGraphic() {
    // Calling an empty std::function throws, so a control without a callback skips the call.
    if (onChanged_) onChanged_();
}

void CompressedEcgControl::changed() {
    const double duration = state_.signal != nullptr ? state_.signal->getDuration() : 0.0;
    // Computed afresh each time because the signal, line length or line count may have just
    // changed; no signal counts as a duration of 0.
    scrollMaximum_ = CompressedEcgGeometry::scrollMaximum(duration, state_.lineLength, state_.lineCount);
    // A position beyond a smaller range is pulled back, and a start time on another line than the
    // position snaps to the start of its line; one on the same line keeps its fraction.
    if (scrollPosition_ > scrollMaximum_) {
        scrollPosition_ = scrollMaximum_;
        state_.startTime = scrollPosition_ * state_.lineLength;
    }
    const double line = std::floor(state_.startTime / state_.lineLength);
    const int wanted = static_cast<int>(std::clamp(line, 0.0, static_cast<double>(scrollMaximum_)));
    if (wanted != scrollPosition_) {
        scrollPosition_ = wanted;
        state_.startTime = scrollPosition_ * state_.lineLength;
    }
    updateGraphic();
}

void CompressedEcgControl::setScrollPosition(int position) { moveScroll(position); }

// Lands on the start of a line, dropping any fraction the start time had. Position and start time
// are both set before changed() compares them, and a move to the current position causes no
// redraw.
void CompressedEcgControl::moveScroll(int position) {
    position = std::clamp(position, 0, scrollMaximum_);
    if (position == scrollPosition_) return;
    scrollPosition_ = position;
    state_.startTime = scrollPosition_ * state_.lineLength;
    changed();
}

// Returns to the first line, since an old line number means another time once the line length or
// count differs.
void CompressedEcgControl::updateScroll() {
    if (state_.signal != nullptr) moveScroll(0);
}

// Only stores the size, without a redraw. leftPress() maps clicks with it, so it must match the
// size the page is drawn at.
void CompressedEcgControl::setPageSize(int width, int height) {
    pageWidth_ = width;
    pageHeight_ = height;
}

bool CompressedEcgControl::beatMode() const { return state_.selectionMode == 1 && state_.beatList != nullptr; }

void CompressedEcgControl::selectionChanged() {
    if (onSelectBeat_) onSelectBeat_();
}

// Reports the selection but does not redraw; callers follow it with setStartTime() or changed().
// The callback therefore runs before the page moves in pageDown() and pageUp().
void CompressedEcgControl::select(std::int32_t id) {
    state_.selectedBeatId = id;
    selectionChanged();
}

// True means the key was taken, even if it changed nothing, such as a step at the limit or an
// arrow without a selected beat.
bool CompressedEcgControl::keyDown(Key key) {
    if (state_.signal == nullptr) return false;
    switch (key) {
    case Key::NumpadPlus:
        if (state_.lineLength > kShortestStepped) {
            lineShorter();
            changed();
        }
        break;
    case Key::NumpadMinus:
        if (state_.lineLength < kLongestStepped) {
            lineLonger();
            changed();
        }
        break;
    case Key::PageDown:
        pageDown();
        break;
    case Key::PageUp:
        pageUp();
        break;
    case Key::Home:
        home();
        break;
    case Key::End:
        end();
        break;
    case Key::Right:
        stepToValid(true);
        break;
    case Key::Left:
        stepToValid(false);
        break;
    case Key::Down:
        stepLine(true);
        break;
    case Key::Up:
        stepLine(false);
        break;
    case Key::Other:
        return false;
    }
    return true;
}

// Leaves the start time alone; changed() must follow to work out the new line number. From 20 s
// lines at position 2 (40 s), 10 s lines give position 4, still 40 s, if the scroll range allows
// it.
void CompressedEcgControl::lineShorter() {
    if (state_.lineLength > kShortestStepped) state_.lineLength -= kLineStep;
}

// Here the start can move back: 10 s lines at position 3 (30 s) become 20 s lines, floor(30 / 20)
// = 1, so changed() snaps the start to 20 s.
void CompressedEcgControl::lineLonger() {
    if (state_.lineLength < kLongestStepped) state_.lineLength += kLineStep;
}

void CompressedEcgControl::pageDown() {
    const double span = page();
    beats::TBeat beat;
    // Two spans from the present start is the end of the next page, so this picks the last beat
    // before it. It must run before setStartTime() alters the start.
    if (beatMode() && state_.beatList->findBeatBefore(state_.startTime + 2.0 * span, beat)) select(beat.id);
    const double lastStart = state_.signal->getDuration() - span;
    if (lastStart > state_.startTime) {
        setStartTime(state_.startTime + span);
    } else {
        // The difference is negative for a recording shorter than a page, which then starts at 0.
        setStartTime(std::max(lastStart, 0.0));
    }
}

void CompressedEcgControl::pageUp() {
    const double span = page();
    beats::TBeat beat;
    // Mirrors pageDown(): one span back is the start of the previous page, and the first beat
    // after it is selected.
    if (beatMode() && state_.beatList->findBeatAfter(state_.startTime - span, beat)) select(beat.id);
    setStartTime(state_.startTime > span ? state_.startTime - span : 0.0);
}

void CompressedEcgControl::home() {
    setStartTime(0.0);
    if (beatMode()) select(0);
    // setStartTime() has already redrawn, but before select() changed the beat, so a second redraw
    // is needed to show it.
    changed();
}

void CompressedEcgControl::end() {
    const double lastStart = state_.signal->getDuration() - page();
    setStartTime(lastStart > 0.0 ? lastStart : 0.0);
    // An empty list gives -1, which the arrow keys treat as no selection.
    if (beatMode()) select(state_.beatList->getCount() - 1);
    changed();
}

void CompressedEcgControl::stepToValid(bool forward) {
    if (!beatMode() || state_.selectedBeatId < 0) return;
    beats::TBeat beat;
    std::int32_t from = state_.selectedBeatId;
    while (forward ? state_.beatList->getNextBeat(from, beat) : state_.beatList->getPreviousBeat(from, beat)) {
        if (beat.valid) {
            arrowTo(beat.id, beat.time, forward);
            return;
        }
        // Moves the search on by at least one id even if the list hands back a beat with the same
        // id, so the loop cannot stall on an invalid beat. If no valid beat is left, the selection
        // stays.
        from = forward ? std::max(beat.id, from + 1) : std::min(beat.id, from - 1);
    }
}

void CompressedEcgControl::stepLine(bool down) {
    if (!beatMode() || state_.selectedBeatId < 0) return;
    beats::TBeat current;
    if (!state_.beatList->getBeat(state_.selectedBeatId, current)) return;
    // Half a beat of tolerance toward the current beat.
    const double halfBeat = 0.5 * current.duration;
    beats::TBeat beat;
    // For a beat at 12.0 s lasting 0.8 s and 10 s lines, down searches after 21.6 s and up before
    // 2.4 s, so a neighbour up to 0.4 s nearer than a full line is still found.
    const bool found = down ? state_.beatList->findBeatAfter(current.time - halfBeat + state_.lineLength, beat)
                            : state_.beatList->findBeatBefore(current.time + halfBeat - state_.lineLength, beat);
    if (found) arrowTo(beat.id, beat.time, down);
}

// Scrolls by one line at most, however far off the beat is. Here the redraw comes before the
// selection callback, the reverse of select().
void CompressedEcgControl::arrowTo(std::int32_t id, double time, bool forward) {
    state_.selectedBeatId = id;
    if (forward && state_.startTime + page() < time) state_.startTime += state_.lineLength;
    if (!forward && time < state_.startTime) state_.startTime -= state_.lineLength;
    changed();
    selectionChanged();
}

void CompressedEcgControl::wheel(int steps, bool control) {
    if (state_.signal == nullptr) return;
    // Counts toward zero from either side, one notch at a time, so each notch is applied to the
    // state the previous one left. Without Control, 2 steps at position 5 go to 4 and then 3;
    // positive steps scroll toward the start or, with Control, shorten the lines.
    for (; steps != 0; steps += steps > 0 ? -1 : 1) {
        if (control) {
            if (steps > 0) lineShorter();
            else lineLonger();
            changed();
        } else {
            moveScroll(scrollPosition_ + (steps > 0 ? -1 : 1));
        }
    }
}

void CompressedEcgControl::leftPress(int x, int y) {
    if (state_.selectionMode != 1 || state_.beatList == nullptr || pageWidth_ <= 0) return;
    // Rebuilt from the current state so that the click is read with the line length and start time
    // now in force. A page without width or row height offers nothing to hit and is left before
    // timeAt().
    const CompressedEcgGeometry page(pageWidth_, pageHeight_, state_.lineCount, state_.lineLength, state_.startTime);
    if (page.rowHeight() <= 0) return;
    beats::TBeat beat;
    // A click where no beat lies keeps the selection and calls neither callback.
    if (!state_.beatList->findBeatAt(page.timeAt(x, y), beat)) return;
    state_.selectedBeatId = beat.id;
    changed();
    selectionChanged();
}

void CompressedEcgControl::setFocused(bool focused) {
    state_.focused = focused;
    changed();
}

} // namespace zazudi::components
