#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "components/TrendValues.h"

namespace zazudi::components::test {

// A series in memory that counts how often its times are read.
class VectorTrend : public TrendValues {
public:
    VectorTrend(std::vector<double> times, std::vector<double> values)
        : times_(std::move(times)), values_(std::move(values)) {}

    int count() const override { return static_cast<int>(times_.size()); }
    double time(int i) const override {
        ++timeReads;
        return times_[static_cast<std::size_t>(i)];
    }
    double value(int i) const override { return values_[static_cast<std::size_t>(i)]; }

    mutable int timeReads = 0;

private:
    std::vector<double> times_;
    std::vector<double> values_;
};

// n samples a step apart from the start, all of the value.
inline VectorTrend evenTrend(int n, double start, double step, double value) {
    std::vector<double> times;
    for (int i = 0; i < n; ++i) times.push_back(start + i * step);
    return {std::move(times), std::vector<double>(static_cast<std::size_t>(n), value)};
}

} // namespace zazudi::components::test
