#pragma once

#include <array>
#include <cstdint>

namespace zazudi::signal {
class TSignal;
}

// One detected heartbeat, copied by value. The beat list fills it; analyses, classes and views read
// it. Values and measures keep a set-flag each: one never set reads -1.0.
namespace zazudi::beats {

class TBeat {
public:
    // Beat values (getValue/setValue).
    enum Value : int {
        RR = 0,              // RR interval, s
        AverageRR = 1,       // running average RR interval, s
        HeartRate = 2,       // 60 / average RR, beats per minute
        PacemakerPulse = 3,  // sample index of the first pacemaker pulse in the beat; above 0 means paced
    };
    // Measures per channel (getMeasure/setMeasure).
    enum Measure : int {
        Fiducial = 0,      // detection point, s from the start of the recording
        PWave = 1,         // s from the start of the recording
        QTime = 2,         // s from the start of the recording
        RTime = 3,         // s from the start of the recording
        STime = 4,         // s from the start of the recording
        TWave = 5,         // s from the start of the recording
        QrsPolarity = 6,   // +1, -1, 0 when none was found
        PPolarity = 7,     // +1, -1, 0
        TPolarity = 8,     // +1, -1, 0
        QrsEnergy = 9,     // sum of squared samples over the QRS
        QrsEnergyMean = 10,// running mean of the QRS energy over the channel's recent beats
        StLevel = 11,      // sample units: J + 60/80 ms minus the isoelectric (PR) level
        StSlope = 12,      // +1 rising, -1 falling, 0 flat
        QrsDuration = 13,  // s
        QrsAmplitude = 14, // sample units
        PrInterval = 15,   // s
        QtInterval = 16,   // s
    };
    static constexpr int valueCount = 4;
    static constexpr int measureCount = 17;
    static constexpr int maxChannels = 4;
    static constexpr double unset = -1.0;

    TBeat();
    TBeat(std::int32_t id, signal::TSignal* signal);

    void clear();
    void setId(std::int32_t id, signal::TSignal* signal);

    // Indexes outside 0 to 3 answer false or 0.0; writes to them are ignored.
    bool hasValue(int i) const;
    double getValue(int i) const;
    void setValue(int i, double v);

    // Measures exist only for the channels of the beat's signal: without a signal, or for a channel
    // or measure out of range, queries answer false or 0.0 and writes are ignored.
    bool hasMeasure(int channel, int m) const;
    double getMeasure(int channel, int m) const;
    void setMeasure(int channel, int m, double v);

    std::int32_t id = 0;                  // index in the beat list
    signal::TSignal* signal = nullptr;    // not owned
    double time = 0.0;                    // start of the beat's span, s from the start of the recording
    double duration = 0.0;                // length of the span, s
    std::int32_t classId = 0;             // 0 unclassified, -1 deleted, 1 and above a morphology class
    bool valid = true;                    // false for a deleted beat

private:
    bool measureInRange(int channel, int m) const;

    std::array<double, valueCount> values_;
    std::array<bool, valueCount> valueSet_;
    std::array<std::array<double, measureCount>, maxChannels> measures_;
    std::array<std::array<bool, measureCount>, maxChannels> measureSet_;
};

} // namespace zazudi::beats
