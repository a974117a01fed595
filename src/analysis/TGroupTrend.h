#pragma once

#include "analysis/TTrend.h"

namespace zazudi::analysis {

// A binned series: bin i of width w gathers the values added with an x from i * w up to, not
// including, (i + 1) * w, and holds one statistic of them, which the kind keeps current on every
// add, so reading a bin computes nothing. An empty bin reads 0.0 in every kind. The inherited
// point arrays stay empty.
class TGroupTrend : public TTrend {
public:
    // Sets the layout and leaves every bin empty. A negative count gives no bins.
    void init(double width, int count);

    // Every bin back to empty; the layout stays.
    void reset() override;
    // Into the bin of x: x / width truncated toward zero, so an x between -width and 0 falls into
    // bin 0; an x whose bin lies outside the bins (or is not a number) is dropped silently.
    void add(double x, double value) override;
    int count() const override;
    double x(int i) const override;  // i * width, the start of bin i, for any i
    double y(int i) const override;  // 0.0 outside the bins
    // Inside the bins, as the kind says of an empty bin: 0 is a count or a sum of nothing, but no
    // average, extreme, median or deviation. A bin written only by setY stays empty to the kinds
    // that keep their values.
    bool hasValue(int i) const override;
    // Writes the bin value only (outside the bins nothing happens); what a later add makes of it
    // depends on the kind: counts and sums go on from it, averages recompute from their state.
    void setY(int i, double y) override;

    double binWidth = 1.0;
    int binCount = 0;
    std::vector<double> binValues;

protected:
    TGroupTrend(std::int32_t tag, std::string caption);

    // The kind's own per-bin arrays, brought to binCount empty bins.
    virtual void resetBins() = 0;
    // Folds a value into a bin that exists and updates its binValues entry.
    virtual void accumulate(int bin, double value) = 0;
    // Whether a bin that exists has received a value, or needs none to hold one.
    virtual bool binHasValue(int bin) const = 0;
};

} // namespace zazudi::analysis
