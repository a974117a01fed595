#pragma once

#include "components/TPlot3DGraphic.h"

namespace zazudi::analysis {
class TValueArray;
}

namespace zazudi::views {

// The hourly spectra of the "HRV" analysis ("PSD_PER_HOUR": hour j's binCount values at
// j × binCount onwards) as a 3-D plot's grid: column i the frequency i × 0.5 / binCount hertz,
// row j the hour that begins at start + j hours. A cell outside the rows or columns, or past the
// values the analysis stored, is 0, so a short or missing array (null) draws flat.
class TPSDPlot3DGraphicValues final : public components::TPlot3DGraphic::IPlot3DValues {
public:
    // start: days since 1899-12-30.
    TPSDPlot3DGraphicValues(const analysis::TValueArray* spectra, int binCount, double start, int rowCount) noexcept
        : spectra(spectra), binCount(binCount), start(start), rowCount(rowCount) {}

    int xCount() const override { return binCount; }
    int yCount() const override { return rowCount; }
    double x(int i) const override;
    double y(int j) const override;
    double z(int i, int j) const override;

    const analysis::TValueArray* const spectra;
    const int binCount;
    const double start;
    const int rowCount;
};

} // namespace zazudi::views
