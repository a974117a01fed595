#pragma once

#include <array>
#include <cstdint>

#include "components/ColorCodes.h"

namespace zazudi::signal {
class TSignal;
class TPacemakerFinder;
} // namespace zazudi::signal

namespace zazudi::beats {
class TBeatList;
class TBeatClassification;
} // namespace zazudi::beats

namespace zazudi::components {

// What a page of compressed ECG shows: lineCount lines of lineLength seconds each, the first one
// starting startTime seconds after the signal's first sample. The signal, the beats, their classes
// and the pacemaker finder are borrowed: their owner keeps them alive while they are shown and
// detaches them (sets null) before it frees them.
struct CompressedEcgState {
    static constexpr int kChannels = 4;

    CompressedEcgState();

    signal::TSignal* signal = nullptr;
    beats::TBeatList* beatList = nullptr;
    beats::TBeatClassification* classification = nullptr;
    signal::TPacemakerFinder* pacemakerFinder = nullptr;  // null: no pacemaker ticks
    std::int32_t selectedBeatId = -1;                      // position in the beat list, -1 none
    double startTime = 0.0;   // s; may be fractional and, after some key moves, negative
    double lineLength = 10.0; // s per line
    int lineCount = 10;       // at least 1
    std::array<bool, kChannels> visibleChannels{true, true, true, true};
    // 1.0 spans the full sample range over one channel's band: at 2.0 a page of three channels
    // ran the QRS complexes of one channel into the next.
    std::array<double, kChannels> channelHeights{1.0, 1.0, 1.0, 1.0};
    int selectionMode = 0;    // 1: beats are selected with the mouse and keys
    double signalStart = 0.0; // date-time of the first sample (days); 0 or less: not known
    bool focused = false;     // the selection gets a raised frame while the display has the focus
    bool timeLabelPlates = false; // the clock labels stand on plates of the background, over the traces
    ColorCodes colorCodes;

    // Visible channels that the signal has (0 without a signal).
    int visibleChannelCount() const;
};

} // namespace zazudi::components
