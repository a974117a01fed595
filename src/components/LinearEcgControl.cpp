/*
 * Turns setter calls, keys, mouse and wheel input into changes of one state object, and tells the
 * owner through three optional callbacks. A change that can affect the scroll range ends in
 * changed, which derives the scroll bar from the start and visible times, pulls an out-of-range
 * start back through scrollBarMoved, and asks for a repaint. Selection handlers update the state
 * before they call selectionChanged, so the callback reads the new selection. Beat navigation
 * needs both selection mode 1 and a beat list.
 */
#include "components/LinearEcgControl.h"

#include <algorithm>
#include <cmath>

#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "components/LinearEcgGeometry.h"
#include "signal/TSignal.h"

namespace zazudi::components {
namespace {

// Tenths of a second for the scroll bar, truncated toward zero and kept in range.
int tenths(double seconds) {
    // A NaN would pass through clamp and has no defined int value, so it is caught first. 12.39 s
    // gives 123.
    const double value = std::trunc(seconds * 10);
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -2.0e9, 2.0e9));
}

} // namespace

void LinearEcgControl::setSignal(signal::TSignal* signal) {
    state_.signal = signal;
    // Until the signal holds a whole block, changed leaves the scroll bar alone.
    scrollBar_.maximum = signal && duration() > state_.visibleTime ? tenths(duration() - state_.visibleTime) : 0;
    changed();
}

void LinearEcgControl::setBeatList(beats::TBeatList* beatList) {
    state_.beatList = beatList;
    changed();
}

void LinearEcgControl::setBeatClassification(beats::TBeatClassification* classification) {
    state_.classification = classification;
    changed();
}

void LinearEcgControl::setPacemakerFinder(signal::TPacemakerFinder* finder) {
    state_.pacemakerFinder = finder;
    changed();
}

// The caliper goes too, since its channel and sample numbers refer to the signal being forgotten.
// The selection and the scroll bar keep their values.
void LinearEcgControl::detach() {
    state_.signal = nullptr;
    state_.beatList = nullptr;
    state_.classification = nullptr;
    state_.pacemakerFinder = nullptr;
    state_.caliperActive = false;
    changed();
}

void LinearEcgControl::setSelectionMode(int mode) {
    state_.selectionMode = mode;
    changed();
}

void LinearEcgControl::setSelectedBeatId(int id) {
    if (id == state_.selectedBeatId) return;
    state_.selectedBeats = {id};
    state_.selectedBeatId = id;
    changed();
    selectionChanged();
}

void LinearEcgControl::setSelectedBeats(const std::set<int>& ids) {
    if (ids == state_.selectedBeats) return;
    state_.selectedBeats = ids;
    changed();
    selectionChanged();
}

void LinearEcgControl::setStartTime(double seconds) {
    state_.startTime = seconds;
    changed();
}

// The limits apply before the width unit is multiplied in: 80 s at a unit of 0.5 is clamped to 60
// and shows 30 s.
void LinearEcgControl::setViewTime(double seconds) {
    state_.viewTime = std::clamp(seconds, 1.0, 60.0);
    state_.visibleTime = state_.viewTime * state_.widthUnit;
    changed();
}

bool LinearEcgControl::getVisibleChannel(int channel) const {
    return channel >= 0 && channel < 4 && state_.visibleChannels[static_cast<std::size_t>(channel)];
}

void LinearEcgControl::setVisibleChannel(int channel, bool visible) {
    if (channel < 0 || channel >= 4 || state_.visibleChannels[static_cast<std::size_t>(channel)] == visible) return;
    state_.visibleChannels[static_cast<std::size_t>(channel)] = visible;
    changed();
}

int LinearEcgControl::getVisibleChannelCount() const {
    if (!state_.signal) return 0;
    const int channels = std::min(state_.signal->getChannelCount(), 4);
    return static_cast<int>(std::count(state_.visibleChannels.begin(), state_.visibleChannels.begin() + channels, true));
}

void LinearEcgControl::setInterpolateMode(LinearEcgState::InterpolateMode mode) {
    state_.interpolateMode = mode;
    changed();
}

void LinearEcgControl::setSampleMarks(bool on) {
    state_.sampleMarks = on;
    changed();
}

void LinearEcgControl::setHeightUnit(double unit) {
    state_.heightUnit = unit;
    changed();
}

void LinearEcgControl::setWidthUnit(double unit) {
    state_.widthUnit = unit;
    setViewTime(state_.viewTime);
}

void LinearEcgControl::setSignalStart(double dateTime) {
    state_.signalStart = dateTime;
    changed();
}

void LinearEcgControl::setShowAnnotations(bool on) {
    state_.showAnnotations = on;
    changed();
}

void LinearEcgControl::setShowCalibrator(bool on) {
    state_.showCalibrator = on;
    changed();
}

void LinearEcgControl::setColorCode(std::string_view name, TColor colour) {
    state_.colorCodes.set(name, colour);
    changed();
}

void LinearEcgControl::setColorGroup(const database::EcgColorData& group) {
    state_.colorCodes.applyGroup(group);
    changed();
}

void LinearEcgControl::setHighlight(double from, double to) {
    state_.highlightStart = from;
    state_.highlightEnd = to;
    changed();
}

void LinearEcgControl::setUnitLabels(std::string seconds, std::string millivolts, std::string millimetres) {
    state_.secondsLabel = std::move(seconds);
    state_.millivoltsLabel = std::move(millivolts);
    state_.millimetersLabel = std::move(millimetres);
    repaint();
}

// Clamping before the 20 is taken off keeps the height at 20 or more, and the width stays a valid
// divisor for mouseDown.
void LinearEcgControl::setSize(int width, int height) {
    state_.width = std::max(width, 40);
    state_.height = std::max(height, 40) - 20;
    repaint();
}

void LinearEcgControl::setFocused(bool focused) {
    state_.focused = focused;
    changed();
}

// For 60 s of signal and 10 s visible, the page step is 100, the single step 10 and the maximum
// 510, since the + 1 lets the view run one second past the end. A start of 55 s wants 550, is held
// at 510, and becomes 51 s through scrollBarMoved.
void LinearEcgControl::changed() {
    if (state_.signal && state_.signal->getBlockCount() > 0) {
        const double visible = state_.visibleTime;
        scrollBar_.singleStep = visible <= 1 ? 1 : tenths(visible) / 10;
        scrollBar_.pageStep = tenths(visible);
        scrollBar_.maximum = duration() > visible ? tenths(duration() - visible + 1) : 0;
        const int wanted = tenths(state_.startTime);
        scrollBar_.position = std::clamp(wanted, 0, scrollBar_.maximum);
        // The scroll bar keeps its position in range; moving it moves the start with it.
        if (scrollBar_.position != wanted) {
            // scrollBarMoved corrects the start and calls changed again; that pass finds the
            // position in range and repaints, so returning here avoids a second repaint.
            scrollBarMoved(scrollBar_.position);
            return;
        }
    }
    repaint();
}

void LinearEcgControl::scrollBarMoved(int position) {
    scrollBar_.position = position;
    // The bar holds whole tenths while the start may be finer. When both agree in tenths nothing
    // happens, so position 123 does not round a start of 12.34 s.
    if (tenths(state_.startTime) == position) return;
    state_.startTime = position * 0.1;
    changed();
    scrolled();
}

bool LinearEcgControl::selectionOn() const {
    return state_.selectionMode == 1 && state_.beatList;
}

double LinearEcgControl::duration() const {
    return state_.signal ? state_.signal->getDuration() : 0.0;
}

void LinearEcgControl::zoom(bool in) {
    if (in ? !(state_.visibleTime > 1) : !(state_.visibleTime < 60)) return;
    // The centre is taken first, because setViewTime changes the visible time and may move the
    // start through changed. At a width unit of 1, zooming in on 10 s from 20 s keeps 25 s in the
    // middle: 7.5 s from 21.25 s.
    const double centre = state_.startTime + state_.visibleTime * 0.5;
    setViewTime(state_.viewTime * (in ? 3 * 0.25 : 4 * (1.0 / 3)));
    state_.startTime = centre - state_.visibleTime * 0.5;
    changed();
}

void LinearEcgControl::scroll(bool forward) {
    const double step = LinearEcgGeometry::scrollStep(state_.visibleTime);
    // The last step lands on the end instead of passing it: with 60 s of signal and 10 s visible,
    // a start of 49.5 s becomes 50 s.
    if (forward) {
        setStartTime(state_.startTime + state_.visibleTime < duration() - step ? state_.startTime + step
                                                                                : duration() - state_.visibleTime);
    } else {
        setStartTime(state_.startTime > step ? state_.startTime - step : 0.0);
    }
}

// The caller must have checked selectionOn, as the beat list is used untested. Invalid beats are
// stepped over, and running out of beats leaves selection and view untouched.
void LinearEcgControl::stepBeat(bool forward, bool ctrl) {
    beats::TBeat beat;
    int id = state_.selectedBeatId;
    do {
        const bool read = forward ? state_.beatList->getNextBeat(id, beat) : state_.beatList->getPreviousBeat(id, beat);
        if (!read) return;
        id = beat.id;
    } while (!beat.valid);
    if (!ctrl) state_.selectedBeats.clear();
    if (forward) {
        // The view moves just far enough to show the beat's end: one ending at 32.5 s with 10 s
        // visible puts the start at 22.5 s.
        if (state_.startTime + state_.visibleTime < beat.time + beat.duration)
            state_.startTime = beat.time + beat.duration - state_.visibleTime;
    } else if (beat.time < state_.startTime) {
        state_.startTime = beat.time;
    }
    state_.selectedBeatId = beat.id;
    state_.selectedBeats.insert(beat.id);
    changed();
    selectionChanged();
}

bool LinearEcgControl::keyDown(Key key, Modifiers modifiers) {
    if (!state_.signal) return false;
    switch (key) {
    case Key::NumpadPlus:
        zoom(true);
        break;
    case Key::NumpadMinus:
        zoom(false);
        break;
    case Key::PageDown: {
        beats::TBeat beat;
        if (selectionOn() && state_.beatList->findBeatBefore(state_.startTime + 2 * state_.visibleTime, beat)) {
            state_.selectedBeatId = beat.id;
            selectionChanged();
        }
        // One page in five steps, each with its own repaint, ending early once the view passes the
        // signal's end. With 60 s of signal and 10 s visible, a start of 45 s goes to 47, 49 and
        // 51, then stops.
        for (int i = 0; i < 5 && state_.startTime + state_.visibleTime <= duration(); ++i)
            setStartTime(state_.startTime + 0.2 * state_.visibleTime);
        break;
    }
    case Key::PageUp: {
        beats::TBeat beat;
        if (selectionOn() && state_.beatList->findBeatAfter(state_.startTime - state_.visibleTime, beat)) {
            state_.selectedBeatId = beat.id;
            selectionChanged();
        }
        for (int i = 0; i < 5 && state_.startTime > 0; ++i) setStartTime(state_.startTime - 0.2 * state_.visibleTime);
        break;
    }
    case Key::Home:
        setStartTime(0);
        if (selectionOn()) {
            state_.selectedBeatId = 0;
            selectionChanged();
        }
        // setStartTime has already repainted with the old current beat, so the new one needs
        // another pass.
        changed();
        break;
    case Key::End:
        setStartTime(duration() - state_.visibleTime);
        if (selectionOn()) {
            state_.selectedBeatId = state_.beatList->getCount() - 1;
            selectionChanged();
        }
        changed();
        break;
    case Key::Up:
    case Key::Down:
        state_.verticalOffset += key == Key::Up ? -1 : 1;
        changed();
        break;
    case Key::Right:
    case Key::Left:
        if (!selectionOn()) {
            scroll(key == Key::Right);
        } else if (state_.selectedBeatId >= 0) {
            stepBeat(key == Key::Right, modifiers.ctrl);
        }
        break;
    case Key::Other:
        break;
    }
    return true;
}

void LinearEcgControl::mouseDown(Button button, Modifiers modifiers, int x, int) {
    if (!selectionOn()) return;
    // Pixel 300 of 600 with 10 s visible from 20 s is 25 s. The row is not used, so the press may
    // be at any height.
    const double t = x * state_.visibleTime / state_.width + state_.startTime;
    beats::TBeat beat;
    // A press where no beat is selects nothing, whatever the button: the selection stays as drawn.
    if (!state_.beatList->findBeatAt(t, beat) || button != Button::Left) return;
    selectBeatAt(modifiers, beat.id);
    changed();
    selectionChanged();
}

// Ctrl toggles the clicked beat, Shift takes a range from the current beat, and both together add
// the range to the set. The clicked beat becomes the next Shift anchor, unless removing it emptied
// the set. With current beat 7, a shift-click on 4 selects 4 to 7 and makes 4 current.
void LinearEcgControl::selectBeatAt(const Modifiers& modifiers, int clickedId) {
    if (!modifiers.ctrl) state_.selectedBeats.clear();
    if (modifiers.shift && state_.selectedBeatId != -1) {
        // Every beat between the two ends, both included, valid or not.
        const int anchor = state_.selectedBeatId;
        state_.selectedBeatId = clickedId;
        for (int id = std::min(anchor, clickedId); id <= std::max(anchor, clickedId); ++id) state_.selectedBeats.insert(id);
        return;
    }
    state_.selectedBeatId = clickedId;
    if (state_.selectedBeats.erase(clickedId) > 0) {
        if (state_.selectedBeats.empty()) state_.selectedBeatId = -1;
    } else {
        state_.selectedBeats.insert(clickedId);
    }
}

// The first hit pins both ends of the caliper to one sample. After that, holding the left button
// over the same channel moves the end sample alone; leaving the trace keeps the caliper while the
// button is held and drops it otherwise.
void LinearEcgControl::mouseMove(bool leftHeld, int x, int y) {
    int channel = 0;
    int sample = 0;
    const bool hit = hitTest(x, y, channel, sample);
    if (!state_.caliperActive) {
        if (hit) {
            state_.caliperActive = true;
            state_.caliperChannel = channel;
            state_.caliperStartSample = sample;
            state_.caliperEndSample = sample;
            state_.caliperDragging = leftHeld;
        }
    } else {
        state_.caliperDragging = leftHeld;
        if (hit) {
            if (leftHeld && channel == state_.caliperChannel) state_.caliperEndSample = sample;
        } else if (!leftHeld) {
            state_.caliperActive = false;
        }
    }
    repaint();
}

void LinearEcgControl::wheel(int steps, bool ctrl) {
    if (!state_.signal || steps == 0) return;
    // One step per notch, until the view stops changing: a flood of notches ends at the signal's
    // end or the zoom's limit instead of running on.
    for (long long i = 0; i < std::abs(static_cast<long long>(steps)); ++i) {
        const double start = state_.startTime;
        const double view = state_.viewTime;
        if (ctrl) {
            zoom(steps > 0);
        } else {
            scroll(steps > 0);
        }
        if (state_.startTime == start && state_.viewTime == view) break;
    }
    // zoom and scroll reach scrolled only when changed had to correct the start, so the wheel
    // reports once for the whole turn itself.
    scrolled();
}

bool LinearEcgControl::hitTest(int x, int y, int& channel, int& sample) const {
    return LinearEcgGeometry(state_, state_.width, state_.height).hitTest(x, y, channel, sample);
}

void LinearEcgControl::repaint() {
    if (onRepaint) onRepaint();
}

void LinearEcgControl::selectionChanged() {
    if (onSelectBeat) onSelectBeat();
}

void LinearEcgControl::scrolled() {
    if (onScroll) onScroll();
}

} // namespace zazudi::components
