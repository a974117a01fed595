#pragma once

#include <functional>

#include "components/DisplayWidget.h"

// The paint box of the average view and of the manual ST dialog: its owner builds the picture when
// it is painted (so that what it reads, such as the colour group, is current then) and hears the
// mouse moves over it.
namespace zazudi::views {

class AverageBeatWidget : public components::DisplayWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&)>;
    // x in widget pixels; left: whether the left button is held.
    using MouseMove = std::function<void(int x, bool left)>;

    AverageBeatWidget(Paint paint, QWidget* parent);
    void onMouseMove(MouseMove handler);

protected:
    void render(QPainter& painter, const QRectF& target) const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Paint paint_;
    MouseMove mouseMove_;
};

} // namespace zazudi::views
