/*
 * Passes input and size to the control and draws its state, with a horizontal scroll bar along the
 * bottom. A change in the control first updates the bar and then requests a repaint. The
 * syncingScrollBar_ flag separates the bar's own moves from those made by syncScrollBar, so an
 * update does not return to the control as a scroll.
 */
#include "components/TLinearEcgDisplay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace zazudi::components {

TLinearEcgDisplay::TLinearEcgDisplay(QWidget* parent)
    : DisplayWidget(parent), scrollBar_(new QScrollBar(Qt::Horizontal, this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held; mouseMoveEvent passes on the
    // others too.
    setMouseTracking(true);
    scrollBar_->setRange(0, 0);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int position) {
        if (!syncingScrollBar_) control_.scrollBarMoved(position);
    });
    control_.onRepaint = [this] {
        syncScrollBar();
        requestRepaint();
    };
    control_.onSelectBeat = [this] { emit selectBeat(); };
    control_.onScroll = [this] { emit scrolled(); };
    // Comes after the callbacks are set, so a repaint request raised by the new size is not lost.
    control_.setSize(width(), height());
}

void TLinearEcgDisplay::render(QPainter& painter, const QRectF& target) const {
    renderer_.draw(painter, target, control_.state());
}

// The size is the one the control holds, not the widget's.
QRectF TLinearEcgDisplay::drawingArea() const {
    return QRectF(0, 0, control_.state().width, control_.state().height);
}

void TLinearEcgDisplay::syncScrollBar() {
    const ScrollBarModel& model = control_.scrollBar();
    // Both setRange, by clamping the old value, and setValue can emit valueChanged, so the flag
    // covers the whole update.
    syncingScrollBar_ = true;
    scrollBar_->setRange(0, model.maximum);
    scrollBar_->setSingleStep(model.singleStep);
    scrollBar_->setPageStep(model.pageStep);
    scrollBar_->setValue(model.position);
    syncingScrollBar_ = false;
}

void TLinearEcgDisplay::resizeEvent(QResizeEvent*) {
    scrollBar_->setGeometry(0, height() - kScrollBarHeight, width(), kScrollBarHeight);
    control_.setSize(width(), height());
}

void TLinearEcgDisplay::keyPressEvent(QKeyEvent* event) {
    // A key the control does not take goes on to the parent widget, and keyHandled is not emitted
    // for it.
    if (!control_.keyDown(displayKey(*event), keyModifiers(event->modifiers()))) {
        event->ignore();
        return;
    }
    event->accept();
    emit keyHandled(event->key(), event->modifiers());
}

void TLinearEcgDisplay::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    // Unlike the left-button test in a plain click handler, all buttons are passed on, with the
    // modifiers, for the control to tell apart.
    control_.mouseDown(mouseButton(*event), keyModifiers(event->modifiers()), at.x(), at.y());
    event->accept();
}

void TLinearEcgDisplay::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    control_.mouseMove(event->buttons().testFlag(Qt::LeftButton), at.x(), at.y());
}

void TLinearEcgDisplay::wheelEvent(QWheelEvent* event) {
    const int steps = wheel_.add(event->angleDelta().y());
    control_.wheel(steps, event->modifiers().testFlag(Qt::ControlModifier));
    event->accept();
}

void TLinearEcgDisplay::focusInEvent(QFocusEvent* event) {
    DisplayWidget::focusInEvent(event);
    control_.setFocused(true);
}

void TLinearEcgDisplay::focusOutEvent(QFocusEvent* event) {
    DisplayWidget::focusOutEvent(event);
    control_.setFocused(false);
}

} // namespace zazudi::components
