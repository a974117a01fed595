/*
 * Serves the spectra straight from the HRV analysis's result, which it points to and does not
 * copy, so that result must outlive this object.
 */
#include "DayHourlyPowerDensity.h"

#include <algorithm>

#include "analysis/AnalysisNames.h"
#include "analysis/TValueArray.h"
#include "analysis/TZazudiAnalysis.h"
#include "study/TZazudiStudy.h"

namespace zazudi::tools {

DayHourlyPowerDensity::DayHourlyPowerDensity(study::TZazudiStudy& study, double startOfDay) : startOfDay_(startOfDay) {
    const analysis::TZazudiAnalysis* hrv = study.getAnalysis(analysis::analysisNames::hrv);
    psd_ = hrv != nullptr ? hrv->findResult<analysis::TValueArray>("PSD_PER_HOUR") : nullptr;
    // Without the analysis or its result, hours_ stays 0 and the plot is empty.
    if (psd_ == nullptr) return;
    // The array holds a spare hour after the analysed ones.
    hours_ = std::min(hrv->getHourCount(), static_cast<int>(psd_->values.size() / kBins));
}

double DayHourlyPowerDensity::z(int i, int j) const {
    // Rows lie one after another: i = 3, j = 2 reads index 2 * 256 + 3 = 515.
    return psd_->values[static_cast<std::size_t>(j) * kBins + static_cast<std::size_t>(i)];
}

} // namespace zazudi::tools
