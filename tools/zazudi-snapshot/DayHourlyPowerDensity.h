#pragma once

#include "components/Plot3DValues.h"

namespace zazudi::analysis {
class TValueArray;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::tools {

// The hourly power spectra of a processed study's HRV analysis ("PSD_PER_HOUR"): one row per hour
// of the recording, column k at k / 512 Hz up to 0.5 Hz, as the HRV view hands them to the 3-D plot.
// Row j's y is the hour's start as a time of day (days), from the recording's start.
class DayHourlyPowerDensity : public components::Plot3DValues {
public:
    static constexpr int kBins = 256;

    // startOfDay: the time of day of the first sample (days, 0 <= t < 1).
    DayHourlyPowerDensity(study::TZazudiStudy& study, double startOfDay);

    int xCount() const override { return psd_ != nullptr ? kBins : 0; }
    int yCount() const override { return hours_; }
    double x(int i) const override { return i / 512.0; }
    double y(int j) const override { return startOfDay_ + j / 24.0; }
    double z(int i, int j) const override;

private:
    const analysis::TValueArray* psd_ = nullptr;
    int hours_ = 0;
    double startOfDay_ = 0.0;
};

} // namespace zazudi::tools
