#pragma once

#include <string>
#include <string_view>

namespace zazudi::signal {

class TSignal;

// One channel of a signal: its name, the physical amplitude range that the full sample range
// spans (millivolts once the database or the gain dialog has set it) and the column envelope the
// compressed-ECG display draws. Created and owned by its signal.
class TChannel {
public:
    TChannel(int index, TSignal* owner);
    TChannel(const TChannel&) = delete;
    TChannel& operator=(const TChannel&) = delete;

    int getIndex() const noexcept { return index_; }
    TSignal* getSignal() const noexcept { return owner_; }

    // Empty until set; the text stays valid until the next setName.
    const char* getName() const noexcept { return name_.c_str(); }
    void setName(std::string_view name);

    // Stores the range and sets scale := (max - min) / 2^resolution of the owner.
    void setRange(double min, double max);
    double getMinimum() const noexcept { return min_; }
    double getMaximum() const noexcept { return max_; }
    // Amplitude per sample step.
    double getScale() const noexcept { return scale_; }

    // The min/max envelope of samples start .. start + length - 1 over `columns` columns, written
    // to minOut/maxOut[firstColumn .. firstColumn + columns - 1]. Adjacent columns join (each starts
    // from the last value of the one before); at most about 16 samples are read per column; a
    // sample equal to skipValue (the pacemaker mark) is replaced by its successor. Nothing is
    // written when length < columns or either is 0. With wrap, a column end at or past the end of
    // the signal goes back by length.
    void getMinMax(int start, int length, int minOut[], int maxOut[], int firstColumn, int columns, int skipValue,
                   bool wrap) const;

private:
    int valueAt(int index, int skipValue) const;

    int index_;
    TSignal* owner_;
    std::string name_;
    double scale_ = 0.0;
    double min_ = 0.0;
    double max_ = 0.0;
};

} // namespace zazudi::signal
