#include "components/CellGridWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace zazudi::components {
namespace {

CellGridControl::Key gridKey(const QKeyEvent& event) {
    using Key = CellGridControl::Key;
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    switch (event.key()) {
    case Qt::Key_Plus:
        return keypad ? Key::NumpadPlus : Key::Other;
    case Qt::Key_Minus:
        return keypad ? Key::NumpadMinus : Key::Other;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_PageDown:
        return Key::PageDown;
    case Qt::Key_PageUp:
        return Key::PageUp;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_End:
        return Key::End;
    default:
        return Key::Other;
    }
}

} // namespace

CellGridWidget::CellGridWidget(QWidget* parent) : DisplayWidget(parent), scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    setFocusPolicy(Qt::ClickFocus);
    scrollBar_->setRange(0, 0);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int position) {
        if (!syncingScrollBar_) cellGrid().scrollBarMoved(position);
    });
}

void CellGridWidget::gridChanged() {
    const GridScrollBar& model = cellGrid().scrollBar();
    syncingScrollBar_ = true;
    scrollBar_->setRange(0, model.maximum);
    scrollBar_->setPageStep(model.pageStep);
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
    cellGrid().keyDown(gridKey(*event));
    event->ignore();
}

void CellGridWidget::mousePressEvent(QMouseEvent* event) {
    DisplayWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    using Button = CellGridControl::Button;
    const Button button = event->button() == Qt::LeftButton    ? Button::Left
                          : event->button() == Qt::RightButton ? Button::Right
                                                               : Button::Middle;
    const QPoint at = event->position().toPoint();
    cellGrid().mouseDown(button,
                         {event->modifiers().testFlag(Qt::ShiftModifier), event->modifiers().testFlag(Qt::ControlModifier)},
                         at.x(), at.y());
}

void CellGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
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
