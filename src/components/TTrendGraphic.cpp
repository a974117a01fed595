/*
 * Feeds the panel's mouse events and Qt's key and wheel events to the control, updating the
 * pointer's shape on presses, moves, releases and key events. The control answers through two
 * callbacks, one requesting a repaint and one emitting selectTime, and through the results of
 * keyDown and wheel, which decide whether the event is accepted here.
 */
#include "components/TTrendGraphic.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace zazudi::components {

TTrendGraphic::TTrendGraphic(QWidget* parent)
    : ChartPanelWidget(parent), control_([this] { requestRepaint(); }, [this] { emit selectTime(); }) {
    const ChartRect box = paintBox();
    control_.setPictureSize(box.width(), box.height());
}

void TTrendGraphic::renderChart(QPainter& painter, const QRectF& target) const {
    renderer_.draw(painter, target, control_.state());
}

void TTrendGraphic::chartResized(int width, int height) {
    control_.setPictureSize(width, height);
    // The control's setPictureSize only stores the size, so the repaint has to be requested here.
    requestRepaint();
}

void TTrendGraphic::updateCursor() {
    const QPoint at = pointerInPicture();
    // Asks for the keyboard's state at this moment, because the handlers for pressing and
    // releasing a key, Ctrl included, call this too.
    const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    showCursor(control_.cursorAt(at.x(), at.y(), ctrl));
}

void TTrendGraphic::chartPress(MouseButton button, int x, int y, KeyModifiers) {
    updateCursor();
    control_.mouseDown(button, x, y);
}

void TTrendGraphic::chartMove(int x, int y, KeyModifiers modifiers) {
    updateCursor();
    control_.mouseMove(x, y, modifiers.ctrl);
}

void TTrendGraphic::chartRelease(MouseButton, int, int) {
    updateCursor();
    control_.mouseUp();
}

void TTrendGraphic::chartClick(int x, int y) { control_.click(x, y); }

void TTrendGraphic::keyPressEvent(QKeyEvent* event) {
    updateCursor();
    if (control_.keyDown(displayKey(*event))) {
        event->accept();
        return;
    }
    ChartPanelWidget::keyPressEvent(event);
}

void TTrendGraphic::keyReleaseEvent(QKeyEvent* event) {
    updateCursor();
    ChartPanelWidget::keyReleaseEvent(event);
}

void TTrendGraphic::wheelEvent(QWheelEvent* event) {
    const ChartRect box = paintBox();
    // The event's position counts from the widget's corner, the control's coordinates from the
    // paint box's.
    const QPoint at = event->position().toPoint() - QPoint(box.left, box.top);
    // Some platforms turn a vertical turn with Shift held into a horizontal one.
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (control_.wheel(delta, at.x(), at.y(), event->modifiers().testFlag(Qt::ShiftModifier))) {
        event->accept();
        return;
    }
    // An ignored wheel event goes on to the parent widget.
    event->ignore();
}

} // namespace zazudi::components
