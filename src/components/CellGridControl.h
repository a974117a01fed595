#pragma once

#include <functional>
#include <vector>

#include "components/DisplayInput.h"

namespace zazudi::components {

// The scroll bar of a cell grid, in rows.
struct GridScrollBar {
    int maximum = 0;
    int position = 0;
    int pageStep = 1;
};

// The rules shared by the beat-class and the beat-selection grids, without a widget: a list of ids
// laid out row by row in cells CellSize wide and twice as high, the current cell, the flags, the
// scroll position and what each key, click and wheel step does to them. The owner hands over the
// list (rebuilt when the study changes, never per paint) and learns of a new current entry through
// onSelect, of anything to redraw through onRepaint.
class CellGridControl {
public:
    using Key = DisplayKey;
    using Button = MouseButton;
    using Modifiers = KeyModifiers;

    static constexpr int kMinCellSize = 40;
    static constexpr int kMaxCellSize = 100;
    static constexpr int kScrollBarWidth = 20;

    // selected: the id of the current entry, noneId when no entry stands at the current position.
    explicit CellGridControl(int noneId);

    std::function<void()> onSelect;
    std::function<void()> onRepaint;

    // Without a list (no classification, no class shown) the grid is a white area and ignores
    // input; an attached list, even an empty one, has a current cell.
    void setAttached(bool attached);
    bool attached() const noexcept { return attached_; }
    // A list of other ids or in another order clears every flag: they belonged to positions, and a
    // command must never act on entries the user did not flag. The same list keeps them.
    void setIds(std::vector<int> ids);
    const std::vector<int>& ids() const noexcept { return ids_; }
    int count() const noexcept { return static_cast<int>(ids_.size()); }

    int selectedId() const noexcept { return selectedId_; }
    // Takes the id at the current position (noneId when there is none) and announces it.
    void selectionChanged();
    // Makes the position current and announces it; false when p holds no entry.
    void setCurrentIndex(int p);
    // Makes the entry of that id current; nothing when the list does not hold it.
    void setCurrentId(int id);
    // Current at 0, flags gone, scrolled to the top (a new list: a class, a filter, a study).
    void resetTo(std::vector<int> ids);

    void setCellSize(int size);
    int cellSize() const noexcept { return cellSize_; }
    int cellWidth() const noexcept { return cellSize_; }
    int cellHeight() const noexcept { return 2 * cellSize_; }
    // The widget's size; the cells take it less the scroll bar, at least 20 x 40 pixels.
    void setSize(int width, int height);
    int bitmapWidth() const noexcept { return bitmapWidth_; }
    int bitmapHeight() const noexcept { return bitmapHeight_; }
    void setFocused(bool focused);
    bool focused() const noexcept { return focused_; }

    int visibleRows() const noexcept { return visibleRows_; }
    int visibleColumns() const noexcept { return visibleColumns_; }
    int rowCount() const noexcept { return rowCount_; }
    int firstRow() const noexcept { return firstRow_; }
    int currentIndex() const noexcept { return currentIndex_; }
    const GridScrollBar& scrollBar() const noexcept { return scrollBar_; }
    bool isVisible(int position) const;

    bool flagged(int position) const;
    // The ids at the flagged positions, in list order.
    std::vector<int> flaggedIds() const;
    void clearFlags();

    // Scrolls the current cell into view.
    void showSelection();
    // The user moved the scroll bar.
    void scrollBarMoved(int position);

    // False when ignored (no list attached).
    bool keyDown(Key key);
    void mouseDown(Button button, Modifiers modifiers, int x, int y);
    // Whole steps, positive away from the user: with Shift they size the cells, otherwise scroll.
    void wheel(int steps, bool shift);
    void doubleClick() { clearFlags(); }

private:
    void recalcSize();
    void scrollTo(int row);
    void changed();
    void moveTo(int index, int firstRow);

    int noneId_;
    bool attached_ = false;
    std::vector<int> ids_;
    std::vector<char> flags_;
    int selectedId_;
    int cellSize_ = 50;
    int bitmapWidth_ = 80;
    int bitmapHeight_ = 100;
    bool focused_ = false;
    int visibleRows_ = 1;
    int visibleColumns_ = 1;
    int rowCount_ = 0;
    int firstRow_ = 0;
    int currentIndex_ = 0;
    GridScrollBar scrollBar_;
};

} // namespace zazudi::components
