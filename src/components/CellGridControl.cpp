/*
 * Holds the state of a scrolling cell grid and applies input to it. Positions run row by row, so a
 * position divided by visibleColumns_ gives its row, and flags_ is indexed by the same positions
 * as ids_. Input that alters something ends in changed(), which brings the scroll position into
 * range and fires onRepaint; a new current entry first goes through selectionChanged(), which
 * renews selectedId_ and fires onSelect. The row and column counts come from recalcSize(), which
 * has to run after a change of area or cell size.
 */
#include "components/CellGridControl.h"

#include <algorithm>
#include <utility>

namespace zazudi::components {

CellGridControl::CellGridControl(int noneId) : noneId_(noneId), selectedId_(noneId) {}

void CellGridControl::setAttached(bool attached) {
    attached_ = attached;
    recalcSize();
    changed();
}

void CellGridControl::setIds(std::vector<int> ids) {
    // The comparison needs the old list, so it comes before the move. The current index and
    // selected id are not renewed here; that takes a call of selectionChanged().
    if (ids != ids_) flags_.assign(ids.size(), 0);
    ids_ = std::move(ids);
    // The scroll range follows the list, the position stays where the user left it.
    rowCount_ = (count() + visibleColumns_ - 1) / visibleColumns_;
    scrollBar_.maximum = std::max(0, rowCount_ - visibleRows_);
    firstRow_ = std::clamp(firstRow_, 0, scrollBar_.maximum);
    scrollBar_.position = firstRow_;
}

void CellGridControl::resetTo(std::vector<int> ids) {
    ids_ = std::move(ids);
    flags_.assign(ids_.size(), 0);
    recalcSize();
    // Stays 0 for an empty list too; selectionChanged() then finds no entry there and takes
    // noneId_.
    currentIndex_ = 0;
    selectionChanged();
    changed();
}

void CellGridControl::selectionChanged() {
    // A detached grid keeps its last selectedId_ and announces nothing.
    if (!attached_) return;
    selectedId_ = currentIndex_ >= 0 && currentIndex_ < count() ? ids_[static_cast<std::size_t>(currentIndex_)] : noneId_;
    if (onSelect) onSelect();
}

void CellGridControl::setCurrentIndex(int p) {
    if (p < 0 || p >= count()) return;
    // Choosing the position that is already current still fires onSelect.
    currentIndex_ = p;
    selectionChanged();
    changed();
}

void CellGridControl::setCurrentId(int id) {
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    if (found != ids_.end()) setCurrentIndex(static_cast<int>(found - ids_.begin()));
}

void CellGridControl::setCellSize(int size) {
    if (size < kMinCellSize || size > kMaxCellSize || size == cellSize_) return;
    cellSize_ = size;
    recalcSize();
    changed();
}

void CellGridControl::setSize(int width, int height) {
    bitmapWidth_ = std::max(width, 40) - kScrollBarWidth;
    bitmapHeight_ = std::max(height, 40);
    recalcSize();
    changed();
}

void CellGridControl::setFocused(bool focused) {
    focused_ = focused;
    changed();
}

void CellGridControl::recalcSize() {
    // Only whole cells count: an area of 300 x 250 with cell size 50 gives 250 / 100 = 2 rows and
    // 300 / 50 = 6 columns. The minimum of 1 keeps the divisions by visibleColumns_ defined when a
    // cell is larger than the area.
    visibleRows_ = std::max(1, bitmapHeight_ / cellHeight());
    visibleColumns_ = std::max(1, bitmapWidth_ / cellWidth());
    // Rounds up: 11 entries in 4 columns make (11 + 3) / 4 = 3 rows, and an empty list makes 0.
    rowCount_ = (count() + visibleColumns_ - 1) / visibleColumns_;
    if (!attached_) return;
    scrollBar_.maximum = std::max(0, rowCount_ - visibleRows_);
    scrollBar_.pageStep = visibleRows_;
    scrollTo(0);
}

bool CellGridControl::isVisible(int position) const {
    const int row = position / visibleColumns_;
    return row >= firstRow_ && row < firstRow_ + visibleRows_;
}

bool CellGridControl::flagged(int position) const {
    return position >= 0 && position < static_cast<int>(flags_.size()) && flags_[static_cast<std::size_t>(position)] != 0;
}

std::vector<int> CellGridControl::flaggedIds() const {
    std::vector<int> result;
    if (!attached_) return result;
    for (int p = 0; p < count(); ++p) {
        if (flagged(p)) result.push_back(ids_[static_cast<std::size_t>(p)]);
    }
    return result;
}

void CellGridControl::clearFlags() {
    std::fill(flags_.begin(), flags_.end(), 0);
    changed();
}

void CellGridControl::showSelection() {
    if (isVisible(currentIndex_)) return;
    // The current row goes to the top unless that would leave empty rows below the list: with 10
    // rows, 4 visible and the current cell in row 8, the first row is min(8, 6) = 6. The outer max
    // covers lists shorter than the view.
    firstRow_ = std::max(0, std::min(currentIndex_ / visibleColumns_, rowCount_ - visibleRows_));
    changed();
}

void CellGridControl::scrollBarMoved(int position) {
    if (position == firstRow_) return;
    scrollTo(position);
    changed();
}

void CellGridControl::scrollTo(int row) {
    scrollBar_.position = std::clamp(row, 0, scrollBar_.maximum);
    firstRow_ = scrollBar_.position;
}

void CellGridControl::changed() {
    scrollBar_.pageStep = visibleRows_;
    // moveTo and showSelection set firstRow_ directly; this clamps it and copies it to the scroll
    // bar before the owner reads either in onRepaint.
    scrollTo(firstRow_);
    if (onRepaint) onRepaint();
}

void CellGridControl::moveTo(int index, int firstRow) {
    currentIndex_ = index;
    firstRow_ = firstRow;
    // onSelect runs before firstRow_ is clamped and before the repaint.
    selectionChanged();
    changed();
}

bool CellGridControl::keyDown(Key key) {
    if (!attached_) return false;
    const int n = count();
    const int c = visibleColumns_;
    const int r = visibleRows_;
    const int i = currentIndex_;
    const int f = firstRow_;
    // The conditions read the old index, the scroll rules the new one.
    switch (key) {
    case Key::NumpadPlus:
        setCellSize(cellSize_ + 10);
        break;
    case Key::NumpadMinus:
        setCellSize(cellSize_ - 10);
        break;
    case Key::Down:
        if (i < n - 1) {
            // A short last row is still reached: with 4 columns and 10 entries, Down from 7 goes
            // to min(11, 9) = 9. (f + r) * c is the first position below the view.
            const int next = std::min(i + c, n - 1);
            moveTo(next, next >= (f + r) * c ? f + 1 : f);
        }
        break;
    case Key::Up:
        if (i > 0) {
            const int next = std::max(i - c, 0);
            moveTo(next, next < c * f ? f - 1 : f);
        }
        break;
    case Key::Left:
        if (i > 0) moveTo(i - 1, i - 1 < c * f ? f - 1 : f);
        break;
    case Key::Right:
        if (i + 1 < n) moveTo(i + 1, i + 1 >= (f + r) * c ? f + 1 : f);
        break;
    case Key::PageDown:
        if (i < n - 1) {
            const int next = std::min(i + c * r, n - 1);
            // The target lands in the bottom visible row. With 4 columns, 3 visible rows, 40
            // entries and first row 0, position 2 moves to 14, and 14 / 4 - 3 + 1 = 1 shows rows 1
            // to 3.
            moveTo(next, next >= (f + r) * c ? next / c - r + 1 : f);
        }
        break;
    case Key::PageUp:
        if (i > 0) {
            const int next = std::max(i - c * r, 0);
            // Here the target lands in the top visible row instead.
            moveTo(next, c * f > next ? next / c : f);
        }
        break;
    case Key::Home:
        if (i > 0) moveTo(0, 0);
        break;
    case Key::End:
        if (i < n - 1) moveTo(n - 1, std::max(0, rowCount_ - r));
        break;
    case Key::Other:
        break;
    }
    return true;
}

void CellGridControl::mouseDown(Button button, Modifiers modifiers, int x, int y) {
    // The signs are tested before dividing, because -5 / 50 is 0 and would hit the first column.
    if (!attached_ || ids_.empty() || x < 0 || y < 0) return;
    const int column = x / cellWidth();
    const int row = y / cellHeight();
    if (column >= visibleColumns_ || row >= visibleRows_) return;
    // A click on an empty cell after the last entry counts as a click on the last one.
    const int p = std::min((row + firstRow_) * visibleColumns_ + column, count() - 1);
    bool redraw = false;
    // Ctrl toggles one flag and leaves the others; it wins when Shift is held as well.
    if (button == Button::Left && modifiers.ctrl) {
        if (p >= static_cast<int>(flags_.size())) flags_.resize(static_cast<std::size_t>(p) + 1, 0);
        flags_[static_cast<std::size_t>(p)] = flags_[static_cast<std::size_t>(p)] != 0 ? 0 : 1;
        redraw = true;
    } else if (button == Button::Left && modifiers.shift && currentIndex_ >= 0) {
        std::fill(flags_.begin(), flags_.end(), 0);
        const int from = std::min(currentIndex_, p);
        const int to = std::max(currentIndex_, p);
        if (to >= static_cast<int>(flags_.size())) flags_.resize(static_cast<std::size_t>(to) + 1, 0);
        // Both ends are included: with 2 current, a Shift click on 5 flags 2 to 5. A Shift click
        // on the current cell only clears the flags.
        if (from != to) std::fill(flags_.begin() + from, flags_.begin() + to + 1, 1);
        redraw = true;
    }
    // Applies to any button, so a right click selects too. Comparing ids means that a click on the
    // selected entry fires no onSelect.
    if (ids_[static_cast<std::size_t>(p)] != selectedId_) {
        currentIndex_ = p;
        selectionChanged();
        redraw = true;
    }
    if (redraw) changed();
}

void CellGridControl::wheel(int steps, bool shift) {
    if (steps == 0) return;
    const int direction = steps > 0 ? 1 : -1;
    // steps * direction is the absolute count. From first row 4, -3 steps scroll to 5, 6 and 7,
    // each step clamped and repainted by itself.
    for (int k = 0; k < steps * direction; ++k) {
        if (shift) {
            setCellSize(cellSize_ + 10 * direction);
        } else {
            scrollBarMoved(std::clamp(firstRow_ - direction, 0, scrollBar_.maximum));
        }
    }
}

} // namespace zazudi::components
