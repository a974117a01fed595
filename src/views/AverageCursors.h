#pragma once

#include <array>
#include <string>

#include "components/ColorCodes.h"
#include "signal/VectorPropio.h"

// The average beat view's twelve measurement cursors and its thirteen wave measurements, without a
// widget: positions are seconds from the start of the averaged window (0.3 s lies on the R wave of
// the averager's reference channel), pixels count from the drawing area's left edge.
namespace zazudi::views {

struct AverageCursor {
    bool visible = true;
    double positionS = 0.0;
    components::TColor colour = 0;
    std::string label;  // drawn as it stands
};

struct AverageMeasure {
    const char* name;  // message ids
    const char* unit;
    double value = 0.0;
};

// The value of the average nearest to the time, read only inside it: a cursor dragged onto the last
// pixel column rounds to one past the end (and one dragged before the window to below 0), so the
// index is brought back to 0 ... length - 1. 0 for an empty average.
double averageAt(const signal::VectorPropio& average, int samplingRate, double positionS);

class AverageCursors {
public:
    enum Index { Pi, Pf, P, QRSi, QRSf, R, Ti, Tf, T, Iso, J, St, count };
    enum class Set { All, Waves, ST };
    static constexpr int kMeasureCount = 13;
    // A cursor is picked within 3 pixels of its line.
    static constexpr int kPickDistancePx = 4;

    AverageCursors();

    const AverageCursor& operator[](int index) const { return cursors_[static_cast<std::size_t>(index)]; }
    // "Todos" all, "Ondas" the nine wave cursors, "ST" ISO, J and ST.
    void showSet(Set set);
    void setPosition(int index, double positionS) { cursors_[static_cast<std::size_t>(index)].positionS = positionS; }
    // "ST = J + %i": the distance from J to ST in whole milliseconds, truncated; the ST cursor's label
    // follows it.
    const std::string& refreshStLabel();

    // The first visible cursor whose line lies within reach of x, on an area widthPx wide showing
    // windowS seconds; -1 for none.
    int cursorAt(int x, int widthPx, double windowS) const;
    // The pixel column of a cursor's line.
    static int columnOf(double positionS, int widthPx, double windowS);
    // Moves the cursor to the column x, stopped at the area's first or last column.
    void dragTo(int index, int x, int widthPx, double windowS);

    // The thirteen rows of the table on one channel's average; mmPerUnit turns sample units into
    // millimetres at 10 mm/mV. Amplitudes truncate the base and the peak before subtracting.
    std::array<AverageMeasure, kMeasureCount> measure(const signal::VectorPropio& average, int samplingRate,
                                                      double mmPerUnit) const;

private:
    std::array<AverageCursor, count> cursors_;
};

} // namespace zazudi::views
