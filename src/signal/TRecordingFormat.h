#pragma once

namespace zazudi::signal {

// The sampling rates, in frames per second, of the recordings the workstation takes in: from the
// 100 of the earlier-generation recorder up to 1000. A rate outside them is no recording a recorder
// made (a damaged or foreign header), and analysing it would only give a study without beats.
constexpr int kLowestRecordingRateHz = 100;
constexpr int kHighestRecordingRateHz = 1000;

// The shape of a recording's samples as a recorder gives it.
struct TRecordingFormat {
    int channelCount = 3;
    int samplingRate = 250;  // frames per second
    int bytesPerSample = 1;
    int resolution = 8;      // bits per sample
    double minValue = -4.0;  // millivolts of the lowest and highest sample value
    double maxValue = 4.0;
};

} // namespace zazudi::signal
