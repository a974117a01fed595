#pragma once

#include <bitset>
#include <cstddef>
#include <span>

#include "app/StudyWindowLayout.h"

// What the main window's commands add to the study window's views.
namespace zazudi::app {

inline constexpr std::size_t kViewCount = 14;

// Which views a study window shows, indexed by ViewKey.
using ViewSet = std::bitset<kViewCount>;

// The seven views that present analysis results: shown with out-of-date results, they may have
// the results recomputed without a command.
bool presentsResults(ViewKey view);
// The order "Vista siguiente" walks (and "Vista anterior" walks back): the view area's views but
// the report. After the last comes the state with no view of the area shown.
std::span<const ViewKey> viewCycle();

} // namespace zazudi::app
