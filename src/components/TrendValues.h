#pragma once

namespace zazudi::components {

// One series of values over clock time, handed to a trend chart by a view through an adapter over
// one of the study's result series (TTrendGraphic::ITrendValues). Times ascend with the index; the
// chart finds samples by binary search over them. The chart only borrows the source: the destructor
// is protected, so no chart can delete it.
class TrendValues {
public:
    virtual int count() const = 0;
    // The time of sample i (0 <= i < count()) in days since 1899-12-30 (TDateTime).
    virtual double time(int i) const = 0;
    virtual double value(int i) const = 0;

protected:
    TrendValues() = default;
    TrendValues(const TrendValues&) = default;
    TrendValues& operator=(const TrendValues&) = default;
    ~TrendValues() = default;
};

} // namespace zazudi::components
