#include "components/DisplayWidget.h"

#include <QPainter>
#include <exception>

#include "log/Traza.h"

namespace zazudi::components {

DisplayWidget::DisplayWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel is drawn by the renderer: Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage DisplayWidget::renderImage(QSize size) const {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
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
    painter.restore();
    if (error == lastError_) return;
    lastError_ = error;
    log::Traza::getInstance().print(log::modules::GUI, "Error al dibujar %s: %s", metaObject()->className(),
                                    error.c_str());
}

} // namespace zazudi::components
