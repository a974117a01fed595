#pragma once

namespace zazudi::components {

// The numbers a histogram counts, handed over by a view through an adapter over one of the study's
// result series. The chart only borrows it: the destructor is protected, so no chart can delete it.
class HistogramValues {
public:
    virtual int count() const = 0;
    // Value i, 0 <= i < count().
    virtual double value(int i) const = 0;

protected:
    HistogramValues() = default;
    HistogramValues(const HistogramValues&) = default;
    HistogramValues& operator=(const HistogramValues&) = default;
    ~HistogramValues() = default;
};

} // namespace zazudi::components
