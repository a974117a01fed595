#pragma once

class QPainter;
class QRectF;

namespace zazudi::components {

// The picture a chart renderer draws in, shared by the histogram, trend, plot and 3-D plot
// renderers: while it lives the painter is clipped to the target's pixel box and draws in picture
// pixels (the box's top-left at 0, 0, as ChartScalePainter and the chart geometries count), on a
// white ground; the painter's state is put back when it goes, so the caller's painter is unchanged.
class ChartCanvas {
public:
    ChartCanvas(QPainter& painter, const QRectF& target);
    ~ChartCanvas();
    ChartCanvas(const ChartCanvas&) = delete;
    ChartCanvas& operator=(const ChartCanvas&) = delete;

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

private:
    QPainter& painter_;
    int width_;
    int height_;
};

} // namespace zazudi::components
