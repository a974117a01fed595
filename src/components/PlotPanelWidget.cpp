/*
 * Frames a chart with its title and margins and translates between widget and paint-area
 * coordinates. Drawing, resizing and the mouse handlers take the chart's place from paintArea, so
 * the picture and the pointer agree. Each event goes to DisplayWidget first and then to the hooks
 * a derived chart implements.
 */
#include "components/PlotPanelWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "components/PlotPanelDrawing.h"

namespace zazudi::components {

PlotPanelWidget::PlotPanelWidget(QWidget* parent) : DisplayWidget(parent) {
    // A press takes the keyboard focus, as the panel always has.
    setFocusPolicy(Qt::ClickFocus);
    // The widget is still hidden, so Qt holds the resize event back until it is shown;
    // paintAreaResized is pure virtual here and must not be reached from this constructor.
    resize(300, 200);
}

QRect PlotPanelWidget::paintArea(QSize size) {
    // Sides under 50 count as 50, which keeps the result's width and height positive; a 300 x 200
    // widget gives 292 x 175 at (4, 20).
    const int width = std::max(size.width(), kSmallestSide);
    const int height = std::max(size.height(), kSmallestSide);
    return {kSideMargin, kTitleStrip, width - 2 * kSideMargin, height - kTitleStrip - kBottomMargin};
}

ChartFrame PlotPanelWidget::frameOf(QSize paintSize) {
    const ChartLayout layout(paintSize.width(), paintSize.height());
    return {paintSize.width(), paintSize.height(), layout.plot};
}

void PlotPanelWidget::render(QPainter& painter, const QRectF& target) const {
    painter.fillRect(target, palette().window());
    const QRect area = paintArea(target.size().toSize()).translated(target.topLeft().toPoint());
    renderPaintArea(painter, QRectF(area));
    painter.setPen(palette().windowText().color());
    painter.setFont(font());
    // drawText takes the baseline, so adding the ascent puts the top of the text 2 pixels below
    // the target's edge.
    painter.drawText(target.topLeft() + QPointF(5, 2 + painter.fontMetrics().ascent()),
                     QString::fromStdString(title()));
}

void PlotPanelWidget::resizeEvent(QResizeEvent* event) {
    DisplayWidget::resizeEvent(event);
    paintAreaResized(frameOf(paintArea(size()).size()));
}

QPoint PlotPanelWidget::paintAreaPoint(const QMouseEvent& event) const {
    // The result isn't clamped: a pointer over the title or left margin gives negative
    // coordinates.
    return event.position().toPoint() - paintArea(size()).topLeft();
}

void PlotPanelWidget::mousePressEvent(QMouseEvent* event) {
    DisplayWidget::mousePressEvent(event);
    const QPoint at = paintAreaPoint(*event);
    chartMouseDown(mouseButton(*event), at.x(), at.y());
}

void PlotPanelWidget::mouseMoveEvent(QMouseEvent* event) {
    DisplayWidget::mouseMoveEvent(event);
    const QPoint at = paintAreaPoint(*event);
    chartMouseMove(at.x(), at.y());
}

void PlotPanelWidget::mouseReleaseEvent(QMouseEvent* event) {
    DisplayWidget::mouseReleaseEvent(event);
    chartMouseUp();
}

void PlotPanelWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    DisplayWidget::mouseDoubleClickEvent(event);
    // The position is tested in widget pixels, like the rectangle, so a double click on the title
    // or a margin emits nothing.
    if (paintArea(size()).contains(event->position().toPoint())) emit doubleClicked();
}

} // namespace zazudi::components
