#pragma once

#include <algorithm>
#include <cassert>
#include <span>
#include <vector>

namespace zazudi::signal {

// The small numeric vector of the beat layer: a counted array of doubles with value semantics,
// used for beat waveforms, class templates, averages and the wavelet filters. Sums run in index
// order. Operations do not check their arguments: mean, maximum and minMax need an element, and
// add, subtractVector and sumVectors a second vector at least as long as the first.
class VectorPropio {
public:
    // Ten zeros: the form for arrays of vectors and members assigned later.
    VectorPropio() : VectorPropio(10) {}
    explicit VectorPropio(int count) : elements_(static_cast<std::size_t>(count), 0.0) { assert(count >= 0); }
    explicit VectorPropio(std::vector<double> elements) : elements_(std::move(elements)) {}

    int getCount() const noexcept { return static_cast<int>(elements_.size()); }
    double& operator[](int i) noexcept { return elements_[static_cast<std::size_t>(i)]; }
    double operator[](int i) const noexcept { return elements_[static_cast<std::size_t>(i)]; }
    const std::vector<double>& elements() const noexcept { return elements_; }

    double mean() const;
    void subtract(double x);
    // Divides by the Euclidean norm, unless the norm is below 1e-6.
    void normalize();
    void add(const VectorPropio& other);
    void subtractVector(const VectorPropio& other);
    // In place: what reversed() gives, without a copy.
    void reverse() { std::reverse(elements_.begin(), elements_.end()); }
    VectorPropio reversed() const;
    // The first of the largest elements.
    double maximum() const;
    double sumOfSquares() const;
    void minMax(double& min, double& max) const;

    // subtract(mean()) and normalize() on each of vectors of one length. Their sums are taken side
    // by side, each in its own order, so the results are the same bit for bit; one sum alone waits
    // on its every add.
    static void subtractMeans(std::span<VectorPropio> vectors);
    static void normalizeEach(std::span<VectorPropio> vectors);

private:
    // Divides by the root of that sum of squares, unless it is below 1e-6.
    void scaleToUnit(double squares);

    std::vector<double> elements_;
};

// r[i] = a[i] + b[i], a's length.
VectorPropio sumVectors(const VectorPropio& a, const VectorPropio& b);
// r[i] = x v[i].
VectorPropio scaleVector(double x, const VectorPropio& v);
// The full linear convolution, a.count + b.count - 1 long: r[i] = sum over j ascending of
// b[j] a[i - j].
VectorPropio convolveVectors(const VectorPropio& a, const VectorPropio& b);
// A zero between neighbours: 2 count - 1 long.
VectorPropio upsampleVector(const VectorPropio& v);
// Every other element from the first: (count + 1) / 2 long.
VectorPropio downsampleVector(const VectorPropio& v);
// A copy of the longer vector (a when equal) with the shorter added from offset
// longer count / 2 - shorter count / 2.
VectorPropio addCentered(const VectorPropio& a, const VectorPropio& b);

} // namespace zazudi::signal
