/*
 * Rates an SDNN against two fixed bounds and turns numbers of the HRV analysis into label text,
 * driven by one constant table. A row's key goes to hrvValue, and the number that comes back goes
 * with the same row to hrvIndexText.
 */
#include "views/HrvIndices.h"

#include "analysis/AnalysisNames.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"
#include "platform/FormatFloat.h"
#include "study/TZazudiStudy.h"
#include "views/ViewKit.h"

namespace zazudi::views {
namespace {
// SDNN bounds of the levels, in ms.
constexpr double kLowFrom = 100.0;
constexpr double kMediumFrom = 50.0;
} // namespace

RiskLevel riskLevelOf(double sdnnMs) {
    // Written so that NaN fails both comparisons and rates high.
    if (sdnnMs >= kLowFrom) return RiskLevel::Low;
    if (sdnnMs >= kMediumFrom) return RiskLevel::Medium;
    return RiskLevel::High;
}

const std::array<HrvIndexRow, 7>& hrvIndexRows() {
    static const std::array<HrvIndexRow, 7> rows{{
        {"SDNN", "SDNN", "0 ms.", true},
        {"SDNN index", "SDNN_IDX", "0 ms.", true},
        {"SDANN index", "SDANN_IDX", "0 ms.", true},
        {"RMSSD", "RMSSD", "0 ms.", true},
        {"PNN50", "PNN50", "0 %", false},
        {"HRV index", "HRV_INDEX", "0", false},
        {"TINN index", "TINN_INDEX", "0 ms.", true},
    }};
    return rows;
}

std::string hrvIndexText(const HrvIndexRow& row, double value) {
    // The flag decides whether the pattern is looked up as a message first or handed to the
    // formatter as it stands.
    return row.translatedPattern ? patternedText(row.pattern, value) : platform::formatFloat(row.pattern, value);
}

double hrvValue(const study::TZazudiStudy& study, const std::string& key) {
    const analysis::TZazudiAnalysis* hrv = study.getAnalysis(analysis::analysisNames::hrv);
    const analysis::TValue* result = hrv ? hrv->findResult<analysis::TValue>(key) : nullptr;
    // A missing result and a stored 0 look the same to the caller; hrvTableRows therefore asks
    // hrvFigureMeasured before it reads a value here.
    return result ? result->value : 0.0;
}

} // namespace zazudi::views
