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
    // The same envelope over any reader: value(i) gives sample i with the skip rule applied, so a
    // caller that holds the samples already (a page's bulk read) reads them without a call each.
    // With the wrap, wrapEnd is the signal's sample count; -1 without it.
    template <typename Value>
    static void minMaxColumns(const Value& value, int start, int length, int minOut[], int maxOut[], int firstColumn,
                              int columns, int wrapEnd);

private:
    int valueAt(int index, int skipValue) const;

    int index_;
    TSignal* owner_;
    std::string name_;
    double scale_ = 0.0;
    double min_ = 0.0;
    double max_ = 0.0;
};

template <typename Value>
void TChannel::minMaxColumns(const Value& value, int start, int length, int minOut[], int maxOut[], int firstColumn,
                             int columns, int wrapEnd) {
    if (length <= 0 || columns <= 0 || length < columns) return;
    const int perColumn = length / columns;
    const int remainder = length % columns;
    // At most about 16 samples are examined per column.
    const int step = ((perColumn - 1) >> 4) + 1;
    int last = value(start);
    long long end = start;
    long long position = start;
    int carry = 0;
    for (int k = 0; k < columns; ++k) {
        end += perColumn;
        carry += remainder;
        if (carry >= columns) {
            carry -= columns;
            end += 1;
        }
        // Each column starts from the last value read, so that adjacent columns join.
        int min = last;
        int max = last;
        while (position < end) {
            last = value(static_cast<int>(position));
            if (last > max) {
                max = last;
            } else if (last < min) {
                min = last;
            }
            position += step;
        }
        if (wrapEnd >= 0 && end >= wrapEnd) end -= length;
        minOut[firstColumn + k] = min;
        maxOut[firstColumn + k] = max;
        position = end - 1;
    }
}

} // namespace zazudi::signal
