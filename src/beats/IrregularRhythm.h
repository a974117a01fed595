#pragma once

#include <cstddef>
#include <vector>

// In atrial fibrillation every interval is early or late against the one before, so a class of
// narrow beats that arrive early is not a class of atrial premature beats: it is the irregular
// rhythm itself. Bigeminy and trigeminy also change the interval from beat to beat, but they repeat
// it two or three beats later, which fibrillation does not; a stretch is irregular only when the
// intervals differ at each of those lags.
namespace zazudi::beats {

class IrregularRhythm {
public:
    // Stretches of this length are judged on their own.
    static constexpr double stretchS = 600.0;
    // Share of the stretch's median interval that the median difference must pass at every lag.
    static constexpr double irregularShare = 0.2;

    // The RR interval ending at timeS from the recording's start; beats come in time order.
    void addInterval(double timeS, double rrS);

    // Whether the stretch holding timeS is irregular; false where it holds too few intervals.
    bool irregularAt(double timeS) const;

private:
    void judge() const;

    std::vector<std::vector<double>> intervals_;
    mutable std::vector<bool> irregular_;
    mutable bool judged_ = false;
};

} // namespace zazudi::beats
