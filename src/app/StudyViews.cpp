/*
 * Ties each View to its text key, to the group that presents results and to the cycling order.
 */
#include "app/StudyViews.h"

#include <array>

namespace zazudi::app {

namespace {

// In the order of the enum, since viewKey indexes with the View and viewOf casts the index back:
// "pr" is entry 10, View::PR.
constexpr std::array<std::string_view, kViewCount> kKeys = {
    "ecg", "data", "compressedEcg", "classification", "arrhythmia", "average", "graphics",
    "tables", "events", "conclusion", "pr", "hrv", "qt", "report",
};

constexpr std::array<View, 11> kCycle = {
    View::CompressedEcg, View::Classification, View::Arrhythmia, View::Average,
    View::Graphics, View::Tables, View::Events, View::Conclusion,
    View::PR, View::HRV, View::QT,
};

} // namespace

std::string_view viewKey(View view) {
    return kKeys[static_cast<std::size_t>(view)];
}

std::optional<View> viewOf(std::string_view key) {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i] == key) {
            return static_cast<View>(i);
        }
    }
    return std::nullopt;
}

bool presentsResults(View view) {
    switch (view) {
    case View::Arrhythmia:
    case View::Average:
    case View::Graphics:
    case View::Tables:
    case View::PR:
    case View::HRV:
    case View::QT:
        return true;
    default:
        return false;
    }
}

// The span points at static storage, so it stays valid.
std::span<const View> viewCycle() {
    return kCycle;
}

} // namespace zazudi::app
