#pragma once

#include <string>
#include <vector>

#include "components/ChartPanelLayout.h"
#include "components/ColorCodes.h"
#include "platform/FormatSettings.h"

namespace zazudi::components {

class HistogramValues;

// What a histogram shows: the counts of its values in equal bins over [minValue, maxValue), a bar
// colour for the tallest bar, the scale's base interval and label pattern, and a title. The value
// source is borrowed; its owner detaches it (sets null) before freeing it.
struct HistogramState : ChartScaleLook {
    HistogramState();

    const HistogramValues* values = nullptr;
    double minValue = 0.0;
    double maxValue = 1.0;
    double binSize = 0.1;
    std::vector<int> bins;  // one count per bin; empty: no bins, a white chart
    // The values beyond the bins' range on either side, each shown as a count beside an arrow at
    // its edge: a chart that drops values without a sign reads as if they were never measured.
    int belowScale = 0;
    int aboveScale = 0;
    TColor color = 0;
    std::string numberFormat = "0.0";
    // The separators of the scale's numbers; null: the desktop's. The report's views point it at
    // their language's forms, which outlive the drawing.
    const platform::FormatSettings* numberForms = nullptr;
    double scaleInterval = 0.1;
    std::string title;
};

} // namespace zazudi::components
