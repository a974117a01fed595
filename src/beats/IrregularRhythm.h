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
    // Stretches of this length are judged on their own; each block of the recording is irregular
    // when the stretch holding it or the one centred on it is.
    static constexpr double stretchS = 600.0;
    static constexpr double blockS = 60.0;
    // Share of the stretch's median interval that the median difference must pass at every lag.
    static constexpr double irregularShare = 0.2;

    // The RR interval ending at timeS from the recording's start; beats come in time order.
    void addInterval(double timeS, double rrS);

    // Whether the block holding timeS is irregular; false where its stretches hold too few intervals.
    bool irregularAt(double timeS) const;

private:
    void judge() const;

    static constexpr std::size_t stretchBlocks = static_cast<std::size_t>(stretchS / blockS);

    // Every interval in time order, and the index of the first interval of each block.
    std::vector<double> rr_;
    std::vector<std::size_t> blockStart_;
    mutable std::vector<bool> irregular_;
    mutable bool judged_ = false;
};

} // namespace zazudi::beats
