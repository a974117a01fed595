/*
 * Answers whether a summary figure rests on data by reading another figure of the same period. The
 * key is split into stem and period suffix, the stem picks the telling figure, and the suffix is
 * joined to it again for the lookup.
 */
#include "analysis/HrvFigures.h"

#include <array>
#include <string>

#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"

namespace zazudi::analysis {
namespace {

constexpr std::array<std::string_view, 2> kPeriodSuffixes{"_AWAKE", "_ASLEEP"};
constexpr std::array<std::string_view, 8> kSpectralStems{"TOTAL_POWER", "ULF_POWER", "VLF_POWER", "LF_POWER",
                                                         "HF_POWER",    "LF_NORM",   "HF_NORM",   "LF_HF_RATIO"};

std::string_view periodSuffixOf(std::string_view key) {
    for (const std::string_view suffix : kPeriodSuffixes) {
        if (key.ends_with(suffix)) return suffix;
    }
    return {};
}

bool isSpectral(std::string_view stem) {
    for (const std::string_view spectral : kSpectralStems) {
        if (stem == spectral) return true;
    }
    return false;
}

} // namespace

bool hrvFigureMeasured(const TZazudiAnalysis& hrv, std::string_view key) {
    const std::string_view suffix = periodSuffixOf(key);
    const std::string_view stem = key.substr(0, key.size() - suffix.size());
    // "LF_POWER_AWAKE" is judged by "TOTAL_POWER_AWAKE", "SDNN" by "AVGNN": without a period
    // suffix the stem is the whole key.
    const std::string tellingKey = std::string(isSpectral(stem) ? "TOTAL_POWER" : "AVGNN") + std::string(suffix);
    const auto* telling = hrv.findResult<TValue>(tellingKey);
    return telling != nullptr && telling->value > 0.0 && hrv.findResult<TValue>(std::string(key)) != nullptr;
}

} // namespace zazudi::analysis
