#pragma once

// What a display's control is told of the keyboard and the mouse, without Qt: the widgets translate
// their events into these (DisplayWidget), so that every control's rules are tested without a window.
namespace zazudi::components {

// The keys the displays answer; the numeric keypad's + and - are told apart from the main keys'.
enum class DisplayKey { NumpadPlus, NumpadMinus, PageDown, PageUp, Home, End, Up, Down, Right, Left, Other };
enum class MouseButton { Left, Middle, Right };
struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
};

} // namespace zazudi::components
