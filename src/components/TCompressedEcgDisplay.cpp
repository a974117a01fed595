/*
 * Feeds keys, wheel, clicks, focus and size to the control and draws the state it holds. Changes
 * come back through showChange, which brings the scroll bar in line with the control and asks for
 * a repaint. The scroll bar in turn reports its moves to the control, so the position has one
 * owner.
 */
#include "components/TCompressedEcgDisplay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>

namespace zazudi::components {

namespace {

// The page never gets smaller than this, whatever the widget's size.
constexpr int kSmallestSide = 40;

} // namespace

TCompressedEcgDisplay::TCompressedEcgDisplay(QWidget* parent)
    : DisplayWidget(parent),
      control_([this] { showChange(); }, [this] { emit selectBeat(); }),
      scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    // Arrows and page keys belong to the display while it has the focus; a click gives it the focus.
    setFocusPolicy(Qt::StrongFocus);
    // Set before the connection below, so this first setup does not reach the control as a scroll.
    scrollBar_->setRange(0, control_.scrollMaximum());
    scrollBar_->setPageStep(control_.scrollPageStep());
    scrollBar_->setSingleStep(1);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int position) { control_.setScrollPosition(position); });
}

void TCompressedEcgDisplay::showChange() {
    if (scrollBar_ != nullptr) {
        // A shrinking range clamps the bar's old value and emits valueChanged. Unblocked, that
        // would overwrite the control's position before it is copied to the bar.
        const QSignalBlocker quiet(scrollBar_);
        scrollBar_->setRange(0, control_.scrollMaximum());
        scrollBar_->setPageStep(control_.scrollPageStep());
        scrollBar_->setValue(control_.scrollPosition());
    }
    requestRepaint();
}

void TCompressedEcgDisplay::render(QPainter& painter, const QRectF& target) const {
    renderer_.draw(painter, target, control_.state());
}

// The minimum applies before the bar's width is taken off: a widget 300 wide leaves 280, and one
// of 10 by 10 still gives a page of 20 by 40.
QRectF TCompressedEcgDisplay::drawingArea() const {
    return QRectF(0, 0, std::max(width(), kSmallestSide) - kScrollBarWidth, std::max(height(), kSmallestSide));
}

void TCompressedEcgDisplay::resizeEvent(QResizeEvent* event) {
    DisplayWidget::resizeEvent(event);
    scrollBar_->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
    const QRectF area = drawingArea();
    control_.setPageSize(static_cast<int>(area.width()), static_cast<int>(area.height()));
}

void TCompressedEcgDisplay::keyPressEvent(QKeyEvent* event) {
    if (control_.keyDown(displayKey(*event))) {
        event->accept();
        return;
    }
    DisplayWidget::keyPressEvent(event);
}

void TCompressedEcgDisplay::wheelEvent(QWheelEvent* event) {
    // Without a signal the event is left to the parent widget, and the turn is not added to the
    // accumulator.
    if (control_.state().signal == nullptr) {
        event->ignore();
        return;
    }
    const int steps = wheel_.add(event->angleDelta().y());
    control_.wheel(steps, event->modifiers().testFlag(Qt::ControlModifier));
    event->accept();
}

void TCompressedEcgDisplay::mousePressEvent(QMouseEvent* event) {
    DisplayWidget::mousePressEvent(event);
    // Other buttons stop at the base class: they neither take the focus nor reach the control.
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    control_.leftPress(at.x(), at.y());
}

void TCompressedEcgDisplay::focusInEvent(QFocusEvent* event) {
    DisplayWidget::focusInEvent(event);
    control_.setFocused(true);
}

void TCompressedEcgDisplay::focusOutEvent(QFocusEvent* event) {
    DisplayWidget::focusOutEvent(event);
    control_.setFocused(false);
}

} // namespace zazudi::components
