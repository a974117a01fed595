#pragma once

#include <array>
#include <string>

namespace zazudi::study {
class TZazudiStudy;
}

// The left panel of the HRV view: seven whole-recording indices of the "HRV" analysis and the risk
// scale rated from the SDNN. The analysis' own numbers always: the study's edited results (the
// physician's overrides for the report) are not read here.
namespace zazudi::views {

// The levels of the risk scale, top ("BAJO") to bottom ("ALTO").
enum class RiskLevel { Low, Medium, High };

// SDNN (ms) of 100 or more is low risk however large, 50 to below 100 medium, anything else (below
// 50, NaN) high.
RiskLevel riskLevelOf(double sdnnMs);

struct HrvIndexRow {
    const char* caption;  // message id
    const char* key;      // a TValue result of "HRV"
    const char* pattern;  // number pattern; a message id when translated
    bool translatedPattern;
};

// In panel order: SDNN, SDNN index, SDANN index, RMSSD, PNN50, HRV index, TINN index.
const std::array<HrvIndexRow, 7>& hrvIndexRows();

// The value as its label shows it: whole, halves away from zero, the unit after it ("52 ms").
std::string hrvIndexText(const HrvIndexRow& row, double value);

// The number of a TValue result of the study's "HRV" analysis; 0 when the study has no such
// analysis, or the key is missing or holds another kind of result.
double hrvValue(const study::TZazudiStudy& study, const std::string& key);

} // namespace zazudi::views
