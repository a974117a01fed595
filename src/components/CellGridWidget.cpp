/*
 * Connects Qt events and a scroll bar to the CellGridControl that the derived class supplies.
 * Events are translated and passed to the control; gridChanged() carries the control's scroll
 * state back to the bar and asks for a repaint. Painting takes a new picture() each time, so no
 * cell content is stored here.
 */
#include "components/CellGridWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace zazudi::components {

CellGridWidget::CellGridWidget(QWidget* parent) : DisplayWidget(parent), scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    setFocusPolicy(Qt::ClickFocus);
    // Set before connecting, because the handler calls cellGrid(), which is pure virtual and
    // cannot be used while this constructor runs.
    scrollBar_->setRange(0, 0);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int position) {
        if (!syncingScrollBar_) cellGrid().scrollBarMoved(position);
    });
}

void CellGridWidget::gridChanged() {
    const GridScrollBar& model = cellGrid().scrollBar();
    // setRange and setValue emit valueChanged at once; without this flag the handler would scroll
    // the control halfway through the update.
    syncingScrollBar_ = true;
    scrollBar_->setRange(0, model.maximum);
    scrollBar_->setPageStep(model.pageStep);
    // Comes after setRange, because the bar clamps a value to its current range.
    scrollBar_->setValue(model.position);
    syncingScrollBar_ = false;
    requestRepaint();
}

void CellGridWidget::render(QPainter& painter, const QRectF& target) const {
    renderer_.draw(painter, target, picture());
}

QRectF CellGridWidget::drawingArea() const {
    return QRectF(0, 0, cellGrid().bitmapWidth(), cellGrid().bitmapHeight());
}

void CellGridWidget::resizeEvent(QResizeEvent*) {
    scrollBar_->setGeometry(width() - CellGridControl::kScrollBarWidth, 0, CellGridControl::kScrollBarWidth, height());
    cellGrid().setSize(width(), height());
}

void CellGridWidget::keyPressEvent(QKeyEvent* event) {
    // The key goes on to the owner as well: the grid does not consume it.
    cellGrid().keyDown(displayKey(*event));
    event->ignore();
}

void CellGridWidget::mousePressEvent(QMouseEvent* event) {
    DisplayWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    cellGrid().mouseDown(mouseButton(*event), keyModifiers(event->modifiers()), at.x(), at.y());
}

void CellGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers an ordinary press before the double click, so the cell has already been through
    // mouseDown.
    cellGrid().doubleClick();
    DisplayWidget::mouseDoubleClickEvent(event);
}

void CellGridWidget::wheelEvent(QWheelEvent* event) {
    // Some platforms turn a wheel turned with Shift into a horizontal one.
    const QPoint delta = event->angleDelta();
    cellGrid().wheel(wheel_.add(delta.y() != 0 ? delta.y() : delta.x()), event->modifiers().testFlag(Qt::ShiftModifier));
    event->accept();
}

void CellGridWidget::focusInEvent(QFocusEvent* event) {
    DisplayWidget::focusInEvent(event);
    cellGrid().setFocused(true);
}

void CellGridWidget::focusOutEvent(QFocusEvent* event) {
    DisplayWidget::focusOutEvent(event);
    cellGrid().setFocused(false);
}

} // namespace zazudi::components
