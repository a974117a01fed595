#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace zazudi::app {

// The views of a study window, by the key the window knows them by. The ECG strip and the beat
// data pane stand on their own; the other twelve share the view area and exclude one another.
enum class View {
    Ecg,
    Data,
    CompressedEcg,
    Classification,
    Arrhythmia,
    Average,
    Graphics,
    Tables,
    Events,
    Conclusion,
    PR,
    HRV,
    QT,
    Report,
};
inline constexpr std::size_t kViewCount = 14;

// Which views a study window shows, indexed by View.
using ViewSet = std::bitset<kViewCount>;

std::string_view viewKey(View view);
// The view named by a key, compared exactly; none for any other text.
std::optional<View> viewOf(std::string_view key);
// The seven views that present analysis results: shown with out-of-date results, they may have
// the results recomputed without a command.
bool presentsResults(View view);
// The order "Vista siguiente" walks (and "Vista anterior" walks back): the view area's views but
// the report. After the last comes the state with no view of the area shown.
std::span<const View> viewCycle();

} // namespace zazudi::app
