#pragma once

#include <string>

#include "components/ChartPanelLayout.h"
#include "components/DisplayWidget.h"

namespace zazudi::components {

// The panel of the trend, plot and 3-D plot charts (ChartPanelLayout): the title in the strip at the
// top, written in the widget's font, and the chart's picture in the paint box below it. The panel
// hands the chart its mouse in picture pixels and tells it the picture's size; a chart draws the
// picture through its renderer and keeps its rules in its control.
//
// Clicks: a left press and release both inside the picture make a click, delivered before the
// release (a chart that narrows its window on release thus ends with the release's result). A
// double click inside the picture is delivered as a press and then doubleClicked.
class ChartPanelWidget : public DisplayWidget {
    Q_OBJECT

public:
    // The picture's place in the panel.
    ChartRect paintBox() const;

signals:
    // A double click on the picture; the views reset their charts with it.
    void doubleClicked();

protected:
    explicit ChartPanelWidget(QWidget* parent = nullptr);

    // The title the panel writes above the picture.
    virtual std::string chartTitle() const = 0;
    // Draws the picture into the target (the paint box, in painter coordinates).
    virtual void renderChart(QPainter& painter, const QRectF& target) const = 0;
    // The picture took a new size (at construction and on every resize).
    virtual void chartResized(int width, int height) = 0;
    // Mouse input in picture pixels.
    virtual void chartPress(MouseButton button, int x, int y, KeyModifiers modifiers) = 0;
    virtual void chartMove(int x, int y, KeyModifiers modifiers) = 0;
    virtual void chartRelease(MouseButton button, int x, int y) = 0;
    virtual void chartClick(int x, int y) = 0;

    // The pointer's position in picture pixels, taken from the screen (events that carry none).
    QPoint pointerInPicture() const;
    // The pointer shape over the panel.
    void showCursor(ChartCursor shape);

    void render(QPainter& painter, const QRectF& target) const override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPoint inPicture(const QPointF& widgetPoint) const;
    bool onPicture(const QPointF& widgetPoint) const;

    bool leftPressOnPicture_ = false;
};

} // namespace zazudi::components
