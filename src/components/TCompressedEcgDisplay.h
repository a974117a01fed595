#pragma once

#include <QWidget>

#include "components/CompressedEcgControl.h"
#include "components/CompressedEcgRenderer.h"
#include "components/DisplayWidget.h"
#include "components/WheelAccumulator.h"

class QScrollBar;

namespace zazudi::components {

// A page of compressed ECG with a vertical scroll bar, 20 pixels wide, that moves through the
// recording a line at a time. Keys, wheel, clicks and focus go to the control; every change
// repaints once and re-ranges the scroll bar.
class TCompressedEcgDisplay : public DisplayWidget {
    Q_OBJECT

public:
    static constexpr int kScrollBarWidth = 20;

    explicit TCompressedEcgDisplay(QWidget* parent = nullptr);

    CompressedEcgControl& control() noexcept { return control_; }
    const CompressedEcgState& state() const noexcept { return control_.state(); }

signals:
    // The user selected a beat (state().selectedBeatId).
    void selectBeat();

protected:
    void render(QPainter& painter, const QRectF& target) const override;
    QRectF drawingArea() const override;

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showChange();

    CompressedEcgControl control_;
    CompressedEcgRenderer renderer_;
    WheelAccumulator wheel_;
    QScrollBar* scrollBar_ = nullptr;
};

} // namespace zazudi::components
