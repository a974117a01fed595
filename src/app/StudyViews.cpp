#include "app/StudyViews.h"

#include <array>

namespace zazudi::app {

namespace {

constexpr std::array<ViewKey, 11> kCycle = {
    ViewKey::CompressedEcg, ViewKey::Classification, ViewKey::Arrhythmia, ViewKey::Average,
    ViewKey::Graphics,      ViewKey::Tables,         ViewKey::Events,     ViewKey::Conclusion,
    ViewKey::PrInterval,    ViewKey::Hrv,            ViewKey::QtInterval,
};

} // namespace

bool presentsResults(ViewKey view) {
    switch (view) {
    case ViewKey::Arrhythmia:
    case ViewKey::Average:
    case ViewKey::Graphics:
    case ViewKey::Tables:
    case ViewKey::PrInterval:
    case ViewKey::Hrv:
    case ViewKey::QtInterval:
        return true;
    default:
        return false;
    }
}

std::span<const ViewKey> viewCycle() {
    return kCycle;
}

} // namespace zazudi::app
