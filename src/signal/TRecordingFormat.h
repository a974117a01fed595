#pragma once

namespace zazudi::signal {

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
