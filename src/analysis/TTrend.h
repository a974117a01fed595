#pragma once

#include <cstddef>
#include <vector>

#include "analysis/TResult.h"

namespace zazudi::analysis {

// A point series (x, y) kept in the order of add. The analyses add points in non-decreasing x
// (beats arrive in time order) and readers that search a series by time rely on that order.
// The binned series (TGroupTrend) override every operation, so a reader treats both alike.
class TTrend : public TResult {
public:
    explicit TTrend(std::int32_t tag = 0, std::string caption = {});

    virtual void reset();
    // Room for that many points, added without moving the ones before.
    void reserve(std::size_t points);
    virtual void add(double x, double y);
    virtual int count() const;
    // Outside 0 to count - 1 a point series answers 0.0 and setY changes nothing.
    virtual double x(int i) const;
    virtual double y(int i) const;
    // Whether y(i) is a value the series holds rather than the 0.0 of a statistic with nothing to
    // work on; charts draw no point there, where a 0 would read as a measure. Every point of a
    // point series is a value.
    virtual bool hasValue(int i) const;
    // What a chart draws: y(i), or not a number where the series holds no value.
    double chartValue(int i) const;
    virtual void setY(int i, double y);

    std::vector<double> xValues;
    std::vector<double> yValues;  // always as long as xValues
};

// Whether sample i of two series of the same minutes makes a point of one plotted against the
// other: both must hold a value there.
inline bool bothHaveValue(const TTrend& a, const TTrend& b, int i) { return a.hasValue(i) && b.hasValue(i); }

} // namespace zazudi::analysis
