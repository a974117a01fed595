#pragma once

#include "components/BeatGridPicture.h"
#include "components/BeatGridRenderer.h"
#include "components/CellGridControl.h"
#include "components/DisplayWidget.h"
#include "components/WheelAccumulator.h"

class QScrollBar;

namespace zazudi::components {

// What the two beat grids share as widgets: the 20-pixel vertical scroll bar at the right edge
// kept in step with the grid's rows, the arrow keys kept inside dialogs, and the mapping of keys,
// clicks, wheel steps, double clicks and focus onto the grid's rules.
class CellGridWidget : public DisplayWidget {
public:
    QScrollBar* scrollBar() const noexcept { return scrollBar_; }

protected:
    explicit CellGridWidget(QWidget* parent);

    virtual CellGridControl& cellGrid() = 0;
    virtual const CellGridControl& cellGrid() const = 0;
    // What the visible cells show, computed at paint for those cells only.
    virtual BeatGridPicture picture() const = 0;
    // The grid changed: bring the scroll bar in step and repaint.
    void gridChanged();

    void render(QPainter& painter, const QRectF& target) const override;
    QRectF drawingArea() const override;

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    BeatGridRenderer renderer_;
    WheelAccumulator wheel_;
    QScrollBar* scrollBar_;
    bool syncingScrollBar_ = false;
};

} // namespace zazudi::components
