#pragma once

#include <vector>

#include "signal/TFilterWindow.h"

namespace zazudi::beats {

// w[p] is a strict local maximum or minimum of the values against those d before and d after it.
inline bool isExtremumAt(const double* w, int p, int d) noexcept {
    const double v = w[p];
    const double before = w[p - d];
    const double after = w[p + d];
    return ((before < v) & (v > after)) | ((before > v) & (v < after));
}

inline int signOf(double v) noexcept { return (v > 0.0) - (v < 0.0); }

// Appends to found, ascending, every index p of first .. last at which |w[p]| >= threshold and
// isExtremumAt(w, p, d) holds for some d of 2 .. farthest, farthest being 2, 3 or 4. w is read from
// first - farthest to last + farthest.
void findExtrema(const double* w, int first, int last, double threshold, int farthest, std::vector<int>& found);

// The samples of one wavelet scale around the block being examined, as the detector and the
// delineation read them: positions -N .. 2N - 1 relative to the block's start (N the block size)
// address the blocks before, at and after it; every other position, and every position of a block
// that does not exist, reads 0.0. It borrows the blocks: they must stay locked while it is read.
class ScaleSamples {
public:
    ScaleSamples() = default;
    // Any block may be null.
    ScaleSamples(const double* previous, const double* current, const double* next, int length) noexcept
        : blocks_{previous, current, next}, length_(length) {}
    explicit ScaleSamples(const signal::TFilterWindow<double>& window) noexcept
        : ScaleSamples(window.getPrevious(), window.getCurrent(), window.getNext(), window.getLength()) {}

    double operator[](int k) const noexcept {
        if (k >= 0 && k < length_) return blocks_[1] ? blocks_[1][k] : 0.0;
        if (k < 0) return k >= -length_ && blocks_[0] ? blocks_[0][length_ + k] : 0.0;
        return k < 2 * length_ && blocks_[2] ? blocks_[2][k - length_] : 0.0;
    }
    int getLength() const noexcept { return length_; }
    // Positions 0 .. N - 1, or null when that block does not exist.
    const double* getCurrent() const noexcept { return blocks_[1]; }

    // out[0 .. last - first] := positions first .. last.
    void copyRange(int first, int last, double out[]) const noexcept;
    // Appends to found, ascending, the positions of first .. last that findExtrema finds on these
    // samples: read in place where the tests stay within the current block, on a copy elsewhere.
    void extrema(int first, int last, double threshold, int farthest, std::vector<int>& found) const;

    // w[p] is a strict local maximum or minimum against the samples d before and d after it.
    bool isExtremum(int p, int d) const noexcept {
        // Nearly every test lies inside the current block: its samples are compared in place.
        if (blocks_[1] && p - d >= 0 && p + d < length_) return isExtremumAt(blocks_[1], p, d);
        const double window[3] = {(*this)[p - d], (*this)[p], (*this)[p + d]};
        return isExtremumAt(window, 1, 1);
    }

private:
    void extremaOnCopy(int first, int last, double threshold, int farthest, std::vector<int>& found) const;

    const double* blocks_[3] = {nullptr, nullptr, nullptr};
    int length_ = 0;
};

} // namespace zazudi::beats
