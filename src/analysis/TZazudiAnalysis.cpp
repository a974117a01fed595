#include "analysis/TZazudiAnalysis.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "analysis/TGroupTrend.h"

namespace zazudi::analysis {
namespace {

constexpr double kSecondsPerHour = 3600.0;

} // namespace

TZazudiAnalysis::TZazudiAnalysis() = default;

TZazudiAnalysis::~TZazudiAnalysis() = default;

void TZazudiAnalysis::setHourCount(int count) { hourCount = count; }

void TZazudiAnalysis::sizeBins(TGroupTrend& trend, int binsPerHour) const {
    const std::int64_t count = std::int64_t {hourCount} * binsPerHour;
    trend.init(kSecondsPerHour / binsPerHour, static_cast<int>(std::clamp<std::int64_t>(count, 0, INT_MAX)));
    trend.reset();
}

} // namespace zazudi::analysis
