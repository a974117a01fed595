#pragma once

namespace zazudi::components {

// The (x, y) points a plot chart draws, handed over by a view through an adapter over one of its
// result series. The chart only borrows it: the destructor is protected, so no chart can delete it.
// The line and bar styles walk the points in index order and expect ascending x; the point style
// takes any order.
class PlotValues {
public:
    virtual int count() const = 0;
    // Point i, 0 <= i < count().
    virtual double x(int i) const = 0;
    virtual double y(int i) const = 0;

protected:
    PlotValues() = default;
    PlotValues(const PlotValues&) = default;
    PlotValues& operator=(const PlotValues&) = default;
    ~PlotValues() = default;
};

} // namespace zazudi::components
