/*
 * Passes the panel's presses to the control, which requests a repaint through the callback given
 * to it at construction; the renderer then draws from the control's state.
 */
#include "components/TPlot3DGraphic.h"

namespace zazudi::components {

TPlot3DGraphic::TPlot3DGraphic(QWidget* parent) : ChartPanelWidget(parent), control_([this] { requestRepaint(); }) {
    const ChartRect box = paintBox();
    control_.setPictureSize(box.width(), box.height());
}

void TPlot3DGraphic::chartPress(MouseButton button, int x, int y, KeyModifiers) {
    if (button == MouseButton::Left) setFocus(Qt::MouseFocusReason);
    control_.mouseDown(button, x, y);
}

void TPlot3DGraphic::renderChart(QPainter& painter, const QRectF& target) const {
    renderer_.draw(painter, target, control_.state());
}

} // namespace zazudi::components
