#include "app/StudyWindowLayout.h"

#include <array>
#include <utility>

namespace zazudi::app {
namespace {

constexpr std::array<std::pair<std::string_view, ViewKey>, 14> kViewKeys{{
    {"ecg", ViewKey::Ecg},
    {"data", ViewKey::Data},
    {"compressedEcg", ViewKey::CompressedEcg},
    {"classification", ViewKey::Classification},
    {"graphics", ViewKey::Graphics},
    {"events", ViewKey::Events},
    {"tables", ViewKey::Tables},
    {"conclusion", ViewKey::Conclusion},
    {"arrhythmia", ViewKey::Arrhythmia},
    {"average", ViewKey::Average},
    {"hrv", ViewKey::Hrv},
    {"qt", ViewKey::QtInterval},
    {"pr", ViewKey::PrInterval},
    {"report", ViewKey::Report},
}};

} // namespace

std::optional<ViewKey> viewKeyOf(std::string_view text) {
    for (const auto& [name, key] : kViewKeys) {
        if (name == text) return key;
    }
    return std::nullopt;
}

std::string_view viewKeyText(ViewKey key) {
    for (const auto& [name, candidate] : kViewKeys) {
        if (candidate == key) return name;
    }
    return {};
}

bool inViewArea(ViewKey key) {
    return key != ViewKey::Ecg && key != ViewKey::Data;
}

void StudyWindowLayout::studySet() {
    viewAreaVisible_ = false;
    ecgPlacement_ = EcgPlacement::Fill;
}

void StudyWindowLayout::closeViewArea() {
    viewAreaVisible_ = false;
    ecgPlacement_ = EcgPlacement::Fill;
}

StudyWindowLayout::ShowEffects StudyWindowLayout::showView(std::string_view text) {
    ShowEffects effects;
    const std::optional<ViewKey> key = viewKeyOf(text);
    if (key == ViewKey::Report) {
        // The report takes the window: the conclusion's area closes, strip and beat data go.
        hideView("conclusion");
        ecgVisible_ = false;
        dataVisible_ = false;
        effects.buildReport = true;
    }
    if (key == ViewKey::Ecg) {
        ecgVisible_ = true;
        return effects;
    }
    if (key == ViewKey::Data) {
        dataVisible_ = true;
        return effects;
    }
    // Any other text, one that names no view included, opens the view area with its frame (or none).
    viewAreaVisible_ = true;
    shownFrame_ = key;
    effects.rebuildAverage = key == ViewKey::Average;
    // The strip's visibility stays: after the report it stays hidden below the next view.
    ecgPlacement_ = EcgPlacement::Bottom;
    if (key == ViewKey::Conclusion) {
        effects.focusConclusion = true;
        dataViewVisible_ = true;
        dataButtonDown_ = true;
    } else {
        dataViewVisible_ = false;
    }
    return effects;
}

void StudyWindowLayout::hideView(std::string_view text) {
    const std::optional<ViewKey> key = viewKeyOf(text);
    if (!key) return;
    switch (*key) {
    case ViewKey::Ecg:
        ecgVisible_ = false;
        break;
    case ViewKey::Data:
        dataVisible_ = false;
        break;
    case ViewKey::Report:
        closeViewArea();
        ecgVisible_ = true;
        break;
    default:
        // Whichever frame the area shows: the area closes, the frames keep their own visibility.
        closeViewArea();
        break;
    }
}

bool StudyWindowLayout::isViewVisible(std::string_view text) const {
    const std::optional<ViewKey> key = viewKeyOf(text);
    if (!key) return false;
    if (key == ViewKey::Ecg) return ecgVisible_;
    if (key == ViewKey::Data) return dataVisible_;
    return viewAreaVisible_ && shownFrame_ == key;
}

std::optional<ViewKey> StudyWindowLayout::currentView() const {
    return viewAreaVisible_ ? shownFrame_ : std::nullopt;
}

void StudyWindowLayout::dataButtonClicked(bool down) {
    dataButtonDown_ = down;
    dataViewVisible_ = down;
}

void StudyWindowLayout::ecgSplitterMoved(int height) {
    ecgPanelHeight_ = height;
}

bool StudyWindowLayout::wheelScrollsReport() const {
    return viewAreaVisible_ && shownFrame_ == ViewKey::Report && !ecgVisible_;
}

} // namespace zazudi::app
