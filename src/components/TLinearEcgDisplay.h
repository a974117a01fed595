#pragma once

#include <Qt>

#include "components/DisplayWidget.h"
#include "components/LinearEcgControl.h"
#include "components/LinearEcgRenderer.h"
#include "components/WheelAccumulator.h"

class QScrollBar;

namespace zazudi::components {

// The ECG strip widget: the strip's state and rules live in its control (setters included), the
// picture in its renderer; the widget maps Qt's input onto the control, keeps the 20-pixel scroll
// bar along its bottom in step with it, and repaints. It takes the focus by click and tab and keeps
// the arrow keys, so that they work inside dialogs.
class TLinearEcgDisplay : public DisplayWidget {
    Q_OBJECT

public:
    static constexpr int kScrollBarHeight = 20;

    explicit TLinearEcgDisplay(QWidget* parent = nullptr);

    LinearEcgControl& control() noexcept { return control_; }
    const LinearEcgState& state() const noexcept { return control_.state(); }
    QScrollBar* scrollBar() const noexcept { return scrollBar_; }

signals:
    // The selection or the current beat changed: read state().selectedBeatId and selectedBeats.
    void selectBeat();
    // The scroll bar or the wheel moved the view.
    void scrolled();
    // A key the strip handled (with a signal attached), for the owner's own keys such as Delete.
    void keyHandled(int key, Qt::KeyboardModifiers modifiers);

protected:
    void render(QPainter& painter, const QRectF& target) const override;
    QRectF drawingArea() const override;

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void syncScrollBar();

    LinearEcgControl control_;
    LinearEcgRenderer renderer_;
    WheelAccumulator wheel_;
    QScrollBar* scrollBar_;
    bool syncingScrollBar_ = false;
};

} // namespace zazudi::components
