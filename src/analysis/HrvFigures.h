#pragma once

#include <string_view>

namespace zazudi::analysis {

class TZazudiAnalysis;

// Whether a summary figure of the "HRV" analysis (a single value: "SDNN", "LF_POWER_AWAKE",
// "PNN50_ASLEEP" ...) was measured. A period (the whole recording, or the awake or asleep period of
// the key's suffix) that held too little to measure from leaves every figure of it at 0, which a
// reader takes for a measure, while a measured figure may well be 0 (the pNN50 of a steady rhythm).
// Told from the period's own figures, so that any study the analysis ran on answers:
// - the spectral figures (powers, normalised powers, LF/HF) need a spectrum, and a period whose
//   spectrum was formed has power ("TOTAL_POWER" of the suffix above 0); none is formed without a
//   stretch of NN intervals of two minutes;
// - the others need two NN intervals, and then the mean NN ("AVGNN" of the suffix) is above 0, as
//   no NN interval is shorter than 0.3 s.
// False as well when the analysis lacks the figure or the one that tells.
bool hrvFigureMeasured(const TZazudiAnalysis& hrv, std::string_view key);

} // namespace zazudi::analysis
