#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "beats/TBeat.h"
#include "signal/VectorPropio.h"

namespace zazudi::signal {
class TSignal;
}

// The average beat of a stretch of recording. It keeps the beats it is given within a sliding time
// range, picks the channel on which their R waves are most often positive, and averages, channel by
// channel, the waveforms of the regular, non-ventricular beats aligned on the R time of that channel.
// Callers give valid beats only, in increasing time; every addition recomputes the averages.
namespace zazudi::beats {

class TBeatClassification;

class TBeatAverager {
public:
    TBeatAverager(signal::TSignal* signal, TBeatClassification* classification, double rangeS);

    // Forgets the kept beats; every average becomes windowLength zeros.
    void clear();
    // Keeps a copy, drops the beats that fell out of the range before it and recomputes; true when
    // at least one kept beat was averaged.
    bool addBeat(const TBeat& beat);
    bool computeAverages();
    // A copy of the channel's average (windowLength values, sample units).
    signal::VectorPropio getAverage(int channel) const;
    // The mean-removed window of the channel that places time t at preSamples.
    signal::VectorPropio getBeatWaveform(int channel, double t) const;

    int getReferenceChannel() const { return referenceChannel_; }
    int getAveragedCount() const { return averagedCount_; }

    // Layout of every waveform and average, read by the views: windowLength samples (0.8 s), the
    // alignment point preSamples (0.3 s) into the window.
    const int windowLength;
    const int preSamples;

private:
    bool isSelected(const TBeat& beat) const;

    double rangeS_;
    signal::TSignal* signal_;
    TBeatClassification* classification_;
    int channelCount_;
    int referenceChannel_ = 0;
    int averagedCount_ = 0;
    std::array<signal::VectorPropio, TBeat::maxChannels> averages_;
    std::deque<TBeat> beats_;
};

} // namespace zazudi::beats
