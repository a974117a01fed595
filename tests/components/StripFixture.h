#pragma once

#include <vector>

#include "BeatTestSupport.h"
#include "MemorySignal.h"
#include "components/LinearEcgControl.h"

namespace zazudi::test {

// An ECG strip control over a signal and a beat list in memory, counting what it announces.
class StripFixture {
public:
    // seconds of a flat (value 0) signal at 250 Hz on the given channels; a strip 1000 x 420 pixels
    // (a widget 1000 x 440).
    explicit StripFixture(int seconds, int channels = 1)
        : signal(std::vector<std::vector<signed char>>(static_cast<std::size_t>(channels),
                                                       std::vector<signed char>(static_cast<std::size_t>(seconds) * 250)),
                 250) {
        signal.setRange(-4.0, 4.0);
        control.onRepaint = [this] { ++repaints; };
        control.onSelectBeat = [this] { ++selections; };
        control.onScroll = [this] { ++scrolls; };
        control.setSize(1000, 440);
        control.setSignal(&signal);
    }

    // Beats of 0.6 s every second from 0.2 s on, with RR 1 s and average RR 1 s.
    void addBeats(int count) {
        for (int i = 0; i < count; ++i) {
            beats::TBeat beat(i, &signal);
            beat.time = 0.2 + i;
            beat.duration = 0.6;
            beat.setValue(beats::TBeat::RR, 1.0);
            beat.setValue(beats::TBeat::AverageRR, 1.0);
            beat.setMeasure(0, beats::TBeat::Fiducial, beat.time + 0.1);
            beatList.addBeat(beat);
        }
        control.setBeatList(&beatList);
    }

    MemorySignal signal;
    MemoryBeatList beatList;
    components::LinearEcgControl control;
    int repaints = 0;
    int selections = 0;
    int scrolls = 0;
};

} // namespace zazudi::test
