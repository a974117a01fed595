/*
 * Translates Qt key and mouse events into the displays' own input types and runs the subclass's
 * render behind one exception barrier. Painting on screen and renderImage both pass through
 * renderSafely, so they share the same drawing and the same memory of the last logged error.
 */
#include "components/DisplayWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <QPainter>
#include <exception>

#include "log/Traza.h"

namespace zazudi::components {

DisplayKey DisplayWidget::displayKey(const QKeyEvent& event) {
    // Qt gives both plus keys the same key code; only this modifier tells the keypad's from the
    // main one.
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    switch (event.key()) {
    case Qt::Key_Plus: return keypad ? DisplayKey::NumpadPlus : DisplayKey::Other;
    case Qt::Key_Minus: return keypad ? DisplayKey::NumpadMinus : DisplayKey::Other;
    case Qt::Key_PageDown: return DisplayKey::PageDown;
    case Qt::Key_PageUp: return DisplayKey::PageUp;
    case Qt::Key_Home: return DisplayKey::Home;
    case Qt::Key_End: return DisplayKey::End;
    case Qt::Key_Up: return DisplayKey::Up;
    case Qt::Key_Down: return DisplayKey::Down;
    case Qt::Key_Right: return DisplayKey::Right;
    case Qt::Key_Left: return DisplayKey::Left;
    default: return DisplayKey::Other;
    }
}

MouseButton DisplayWidget::mouseButton(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) return MouseButton::Left;
    return event.button() == Qt::RightButton ? MouseButton::Right : MouseButton::Middle;
}

KeyModifiers DisplayWidget::keyModifiers(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier)};
}


DisplayWidget::DisplayWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel is drawn by the renderer: Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage DisplayWidget::renderImage(QSize size) const {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so whatever render leaves undrawn must get a colour
    // first.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderSafely(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void DisplayWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    renderSafely(painter, drawingArea());
}

void DisplayWidget::renderSafely(QPainter& painter, const QRectF& target) const {
    std::string error;
    try {
        painter.save();
        render(painter, target);
        painter.restore();
        return;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "excepción desconocida";
    }
    // The success path has already returned, so this pairs with the save above for a render that
    // threw.
    painter.restore();
    // Only the latest text is kept, so a picture failing the same way at each repaint logs once,
    // while errors A, B, A log three lines.
    if (error == lastError_) return;
    lastError_ = error;
    log::Traza::getInstance().print(log::modules::GUI, "Error al dibujar %s: %s", metaObject()->className(),
                                    error.c_str());
}

} // namespace zazudi::components
