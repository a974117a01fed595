#include "app/StudyWindowLayout.h"

namespace zazudi::app {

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
    const std::optional<View> key = viewOf(text);
    if (key == View::Report) {
        // The report takes the window: the conclusion's area closes, strip and beat data go.
        hideView("conclusion");
        ecgVisible_ = false;
        dataVisible_ = false;
        effects.buildReport = true;
    }
    if (key == View::Ecg) {
        ecgVisible_ = true;
        return effects;
    }
    if (key == View::Data) {
        dataVisible_ = true;
        return effects;
    }
    // Any other text, one that names no view included, opens the view area with its frame (or none).
    viewAreaVisible_ = true;
    shownFrame_ = key;
    effects.rebuildAverage = key == View::Average;
    // The strip's visibility stays: after the report it stays hidden below the next view.
    ecgPlacement_ = EcgPlacement::Bottom;
    if (key == View::Conclusion) {
        effects.focusConclusion = true;
        dataViewVisible_ = true;
        dataButtonDown_ = true;
    } else {
        dataViewVisible_ = false;
    }
    return effects;
}

void StudyWindowLayout::hideView(std::string_view text) {
    const std::optional<View> key = viewOf(text);
    if (!key) return;
    switch (*key) {
    case View::Ecg:
        ecgVisible_ = false;
        break;
    case View::Data:
        dataVisible_ = false;
        break;
    case View::Report:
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
    const std::optional<View> key = viewOf(text);
    if (!key) return false;
    if (key == View::Ecg) return ecgVisible_;
    if (key == View::Data) return dataVisible_;
    return viewAreaVisible_ && shownFrame_ == key;
}

std::optional<View> StudyWindowLayout::currentView() const {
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
    return viewAreaVisible_ && shownFrame_ == View::Report && !ecgVisible_;
}

} // namespace zazudi::app
