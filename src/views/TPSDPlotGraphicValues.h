#pragma once

#include "components/TPlotGraphic.h"

namespace zazudi::analysis {
class TValueArray;
}

namespace zazudi::views {

// One power spectrum of the "HRV" analysis as a plot's points: value i stands for the frequency
// i × 0.5 / count hertz (a 256-value spectrum spans 0 to 0.498046875 Hz in steps of 1/512 Hz).
// Read at every drawing, so a results update that refills the spectrum shows through the same
// adapter. No spectrum (null: the key is missing or holds another kind of result) has no points.
class TPSDPlotGraphicValues final : public components::TPlotGraphic::IPlotValues {
public:
    explicit TPSDPlotGraphicValues(const analysis::TValueArray* spectrum) noexcept : spectrum(spectrum) {}

    int count() const override;
    double x(int i) const override;
    // 0 at and past the count.
    double y(int i) const override;

    const analysis::TValueArray* const spectrum;
};

} // namespace zazudi::views
