#include "views/AverageBeatWidget.h"

#include <QMouseEvent>

#include "components/Guarded.h"

namespace zazudi::views {

AverageBeatWidget::AverageBeatWidget(Paint paint, QWidget* parent)
    : components::DisplayWidget(parent), paint_(std::move(paint)) {}

void AverageBeatWidget::onMouseMove(MouseMove handler) {
    mouseMove_ = std::move(handler);
    setMouseTracking(static_cast<bool>(mouseMove_));
}

void AverageBeatWidget::render(QPainter& painter, const QRectF& target) const { paint_(painter, target); }

void AverageBeatWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!mouseMove_) return;
    const int x = static_cast<int>(event->position().x());
    const bool left = event->buttons().testFlag(Qt::LeftButton);
    components::guarded([&] { mouseMove_(x, left); });
}

// A press on a highlighted cursor starts its drag at once, as the first move would.
void AverageBeatWidget::mousePressEvent(QMouseEvent* event) { mouseMoveEvent(event); }

} // namespace zazudi::views
