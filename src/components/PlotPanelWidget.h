#pragma once

#include <string>

#include "components/ChartRect.h"
#include "components/DisplayWidget.h"

namespace zazudi::components {

// What the plot charts share as widgets: the title in a 20-pixel strip along the top, painted by
// the panel in its font, and the paint area below it with a 4-pixel margin left and right and 5
// pixels below; mouse positions handed on in paint-area pixels; a double click on the paint area
// reported as doubleClicked.
class PlotPanelWidget : public DisplayWidget {
    Q_OBJECT

public:
    static constexpr int kTitleStrip = 20;
    static constexpr int kSideMargin = 4;
    static constexpr int kBottomMargin = 5;
    static constexpr int kSmallestSide = 50;

    // Where the paint area lies in a widget of that size.
    static QRect paintArea(QSize size);
    // The layout of the paint area for the mouse rules: its size and the plot area within it.
    static ChartFrame frameOf(QSize paintSize);

signals:
    void doubleClicked();

protected:
    explicit PlotPanelWidget(QWidget* parent);

    virtual const std::string& title() const = 0;
    // The paint area's picture, at (0, 0) of the painter.
    virtual void renderPaintArea(QPainter& painter, const QRectF& target) const = 0;
    virtual void paintAreaResized(const ChartFrame& frame) = 0;
    // Paint-area pixels.
    virtual void chartMouseDown(MouseButton button, int x, int y) = 0;
    virtual void chartMouseMove(int x, int y) = 0;
    virtual void chartMouseUp() = 0;

    void render(QPainter& painter, const QRectF& target) const override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPoint paintAreaPoint(const QMouseEvent& event) const;
};

} // namespace zazudi::components
