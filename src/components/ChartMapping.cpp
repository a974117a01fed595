#include "components/ChartMapping.h"

#include <cmath>

namespace zazudi::components {

ChartMapping::ChartMapping(const ChartRect& plot, double xMin, double xMax, double yMin, double yMax)
    : plot_(plot),
      xMin_(xMin),
      xSpan_(xMax - xMin),
      xAxis_{plot.left, xMin, (plot.right - plot.left) / (xMax - xMin)},
      yAxis_{plot.bottom, yMin, (plot.top - plot.bottom) / (yMax - yMin)},
      // A window so wide that its pixels per unit round to 0, or so narrow that they overflow, has
      // no usable scale either.
      usable_(usableWindow(xMin, xMax) && usableWindow(yMin, yMax) && !plot.empty() &&
              std::isfinite(xAxis_.scale) && xAxis_.scale > 0.0 && std::isfinite(yAxis_.scale) &&
              yAxis_.scale < 0.0) {}

double ChartMapping::xAt(int pixel) const {
    return xMin_ + (pixel - plot_.left) * xSpan_ / (plot_.right - plot_.left);
}

} // namespace zazudi::components
