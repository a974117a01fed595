#pragma once

#include "components/ChartPanelWidget.h"
#include "components/TrendControl.h"
#include "components/TrendRenderer.h"
#include "components/TrendValues.h"

namespace zazudi::components {

// The trend chart: one series over clock time in a chart panel, a value scale on the left, a
// time-of-day scale below, and a cursor at the selected sample. Dragging on the scales pans both
// windows (with Ctrl zooms them), dragging over the curve narrows the time window to the range, a
// click selects a sample, the keypad's + and - zoom the time window, the wheel over a scale moves
// it (with Shift zooms it). The rules live in its control, the picture in its renderer.
class TTrendGraphic : public ChartPanelWidget {
    Q_OBJECT

public:
    using ITrendValues = TrendValues;
    using TGraphStyle = TrendState::TGraphStyle;
    static constexpr TGraphStyle gsLine = TrendState::gsLine;
    static constexpr TGraphStyle gsBar = TrendState::gsBar;

    explicit TTrendGraphic(QWidget* parent = nullptr);

    TrendControl& control() noexcept { return control_; }
    const TrendState& state() const noexcept { return control_.state(); }

signals:
    // A sample was selected (state().selectedTime, selectedValue).
    void selectTime();

protected:
    std::string chartTitle() const override { return control_.state().title; }
    void renderChart(QPainter& painter, const QRectF& target) const override;
    void chartResized(int width, int height) override;
    void chartPress(MouseButton button, int x, int y, KeyModifiers modifiers) override;
    void chartMove(int x, int y, KeyModifiers modifiers) override;
    void chartRelease(MouseButton button, int x, int y) override;
    void chartClick(int x, int y) override;

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The pointer's shape from its place and the Ctrl key as they are now.
    void updateCursor();

    TrendControl control_;
    TrendRenderer renderer_;
};

} // namespace zazudi::components
