/*
 * Passes tag and caption to the base, which compares with std::less.
 */
#include "analysis/TMinGroupTrend.h"

namespace zazudi::analysis {

TMinGroupTrend::TMinGroupTrend(std::int32_t tag, std::string caption) : TExtremeGroupTrend(tag, std::move(caption)) {}

} // namespace zazudi::analysis
