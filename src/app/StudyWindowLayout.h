#pragma once

#include <optional>
#include <string_view>

#include "app/StudyViews.h"

// The study window's layout rules without a widget: which of its three areas show, where the ECG
// strip sits, which view of the view area is shown, and what each view operation changes. The
// window maps this state onto its splitters and frames; tests drive it directly.
namespace zazudi::app {

class StudyWindowLayout {
public:
    static constexpr int kDesignEcgHeight = 198;  // pixels
    static constexpr int kDesignDataWidth = 176;  // pixels

    // Bottom: below the view area at the remembered height. Fill: the whole height of the window
    // (the view area is closed).
    enum class EcgPlacement { Bottom, Fill };

    // What showView asks of the frames besides the layout, in this order.
    struct ShowEffects {
        bool buildReport = false;      // refill the report's heading list, then build and show the report
        bool rebuildAverage = false;   // the average beat for the strip's current beat
        bool focusConclusion = false;  // focus on the conclusion, refresh the report-data summary
    };

    // The layout as the window is built: strip at the bottom at its design height, beat data pane,
    // view area open with only the report-data summary in it.
    StudyWindowLayout() = default;

    // The study was set: the strip fills the window beside the beat data pane, the view area closes.
    void studySet();
    ShowEffects showView(std::string_view key);
    void hideView(std::string_view key);
    bool isViewVisible(std::string_view key) const;
    // The view the view area shows; nothing while it is closed or shows none.
    std::optional<View> currentView() const;
    // The "Datos" button of the conclusion editor was clicked; down is its state after the click.
    void dataButtonClicked(bool down);
    // The strip's splitter was dragged; the strip is that high now, whatever its placement.
    void ecgSplitterMoved(int height);
    // The mouse wheel scrolls the report preview: the report is shown and the strip area is not.
    bool wheelScrollsReport() const;

    bool ecgVisible() const noexcept { return ecgVisible_; }
    EcgPlacement ecgPlacement() const noexcept { return ecgPlacement_; }
    // The remembered height, given to the strip whenever a view of the view area is shown.
    int ecgPanelHeight() const noexcept { return ecgPanelHeight_; }
    bool dataVisible() const noexcept { return dataVisible_; }
    bool viewAreaVisible() const noexcept { return viewAreaVisible_; }
    // The frame of the view area that is visible within it (seen only while the area is open).
    std::optional<View> shownFrame() const noexcept { return shownFrame_; }
    bool dataViewVisible() const noexcept { return dataViewVisible_; }
    bool dataButtonDown() const noexcept { return dataButtonDown_; }

private:
    void closeViewArea();

    bool ecgVisible_ = true;
    EcgPlacement ecgPlacement_ = EcgPlacement::Bottom;
    int ecgPanelHeight_ = kDesignEcgHeight;
    bool dataVisible_ = true;
    bool viewAreaVisible_ = true;
    std::optional<View> shownFrame_;
    bool dataViewVisible_ = true;
    bool dataButtonDown_ = true;  // the conclusion frame leaves it pressed
};

} // namespace zazudi::app
