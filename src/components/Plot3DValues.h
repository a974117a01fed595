#pragma once

namespace zazudi::components {

// The grid of heights a 3-D plot draws: z over xCount() columns and yCount() rows (one row per hour
// of the HRV view's spectra). The chart places a row by its index alone; y only labels the depth
// axis of the caller's own scale. Borrowed: the destructor is protected, so no chart can delete it.
class Plot3DValues {
public:
    virtual int xCount() const = 0;
    virtual int yCount() const = 0;
    // Column i, 0 <= i < xCount().
    virtual double x(int i) const = 0;
    // Row j, 0 <= j < yCount().
    virtual double y(int j) const = 0;
    virtual double z(int i, int j) const = 0;

protected:
    Plot3DValues() = default;
    Plot3DValues(const Plot3DValues&) = default;
    Plot3DValues& operator=(const Plot3DValues&) = default;
    ~Plot3DValues() = default;
};

} // namespace zazudi::components
