#pragma once

#include <utility>
#include <vector>

#include "components/Plot3DValues.h"
#include "components/PlotValues.h"

namespace zazudi::components {

// Points held in memory, as a view's adapter hands over a result series.
class VectorPlotValues : public PlotValues {
public:
    explicit VectorPlotValues(std::vector<std::pair<double, double>> points) : points_(std::move(points)) {}
    int count() const override { return static_cast<int>(points_.size()); }
    double x(int i) const override { return points_[static_cast<std::size_t>(i)].first; }
    double y(int i) const override { return points_[static_cast<std::size_t>(i)].second; }

private:
    std::vector<std::pair<double, double>> points_;
};

// A grid of heights: z[row][column] over the given column x values; row j has y = j.
class GridPlot3DValues : public Plot3DValues {
public:
    GridPlot3DValues(std::vector<double> xs, std::vector<std::vector<double>> z)
        : xs_(std::move(xs)), z_(std::move(z)) {}
    int xCount() const override { return static_cast<int>(xs_.size()); }
    int yCount() const override { return static_cast<int>(z_.size()); }
    double x(int i) const override { return xs_[static_cast<std::size_t>(i)]; }
    double y(int j) const override { return j; }
    double z(int i, int j) const override { return z_[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)]; }

private:
    std::vector<double> xs_;
    std::vector<std::vector<double>> z_;
};

} // namespace zazudi::components
