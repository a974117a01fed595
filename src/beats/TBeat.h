#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "signal/TSignal.h"

namespace zazudi::beats {

// N copies of value, for the blank beat's constant.
template <typename T, std::size_t N>
constexpr std::array<T, N> filledArray(const T& value) {
    std::array<T, N> values{};
    values.fill(value);
    return values;
}

// One detected heartbeat, copied by value. The beat list fills it; analyses, classes and views read
// it. Values and measures keep a set-flag each: one never set reads -1.0.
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

    TBeat() = default;
    TBeat(std::int32_t id, signal::TSignal* signal) { setId(id, signal); }

    // A blank beat's constant copied whole: every beat read from a list is cleared first, and
    // filling the arrays one by one cost more than the reading.
    void clear() {
        static constexpr TBeat blank;
        *this = blank;
    }
    void setId(std::int32_t newId, signal::TSignal* newSignal) {
        id = newId;
        signal = newSignal;
    }

    // Indexes outside 0 to 3 answer false or 0.0; writes to them are ignored. Inline, as the
    // measures below: every pass over a day's beats reads and writes them tens of millions of times.
    bool hasValue(int i) const { return valueInRange(i) && valueSet_[i]; }
    double getValue(int i) const { return valueInRange(i) ? values_[i] : 0.0; }
    void setValue(int i, double v) {
        if (!valueInRange(i)) return;
        values_[i] = v;
        valueSet_[i] = true;
    }

    // Measures exist only for the channels of the beat's signal: without a signal, or for a channel
    // or measure out of range, queries answer false or 0.0 and writes are ignored.
    bool hasMeasure(int channel, int m) const { return measureInRange(channel, m) && measureSet_[channel][m]; }
    double getMeasure(int channel, int m) const { return measureInRange(channel, m) ? measures_[channel][m] : 0.0; }
    void setMeasure(int channel, int m, double v) {
        if (!measureInRange(channel, m)) return;
        measures_[channel][m] = v;
        measureSet_[channel][m] = true;
    }

    std::int32_t id = 0;                  // index in the beat list
    signal::TSignal* signal = nullptr;    // not owned
    double time = 0.0;                    // start of the beat's span, s from the start of the recording
    double duration = 0.0;                // length of the span, s
    std::int32_t classId = 0;             // 0 unclassified, -1 deleted, 1 and above a morphology class
    bool valid = true;                    // false for a deleted beat

private:
    static bool valueInRange(int i) { return i >= 0 && i < valueCount; }
    bool measureInRange(int channel, int m) const {
        return signal != nullptr && channel >= 0 && channel < signal->getChannelCount() && channel < maxChannels &&
               m >= 0 && m < measureCount;
    }

    std::array<double, valueCount> values_ = filledArray<double, valueCount>(unset);
    std::array<bool, valueCount> valueSet_{};
    std::array<std::array<double, measureCount>, maxChannels> measures_ =
        filledArray<std::array<double, measureCount>, maxChannels>(filledArray<double, measureCount>(unset));
    std::array<std::array<bool, measureCount>, maxChannels> measureSet_{};
};

} // namespace zazudi::beats
