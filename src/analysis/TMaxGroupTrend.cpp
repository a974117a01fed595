/*
 * Passes tag and caption to the base, which compares with std::greater.
 */
#include "analysis/TMaxGroupTrend.h"

namespace zazudi::analysis {

TMaxGroupTrend::TMaxGroupTrend(std::int32_t tag, std::string caption) : TExtremeGroupTrend(tag, std::move(caption)) {}

} // namespace zazudi::analysis
