/*
 * Implements the arithmetic on vectors of doubles. Means and sums of squares go through
 * forEachSum, which takes vectors in groups of up to four, lets laneSums add them side by side and
 * then hands each vector with its own sum to a callback. The single-vector mean and sumOfSquares
 * use the same path with a group of one, so they agree with the batch forms. The free functions
 * leave their arguments alone and return new vectors.
 */
#include "signal/VectorPropio.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zazudi::signal {

namespace {

// sums[k] = the sum from 0.0, in index order, of term(value) over values[k][0 .. length - 1], for
// Lanes arrays side by side.
template <std::size_t Lanes, typename Term>
void laneSums(const double* const values[], std::size_t length, Term term, double sums[]) {
    double lanes[Lanes] = {};
    for (std::size_t i = 0; i < length; ++i) {
        // Unrolled, so that the sums stay in registers.
#pragma GCC unroll 4
        for (std::size_t k = 0; k < Lanes; ++k) lanes[k] = lanes[k] + term(values[k][i]);
    }
    std::copy(lanes, lanes + Lanes, sums);
}

// use(vector, sum) for each vector, with its laneSums sum; vectors of one length, four at a time.
template <typename Vector, typename Term, typename Use>
void forEachSum(std::span<Vector> vectors, Term term, Use use) {
    // Six vectors, for example, make a group of four and a group of two.
    for (std::size_t first = 0; first < vectors.size(); first += 4) {
        const std::size_t count = std::min<std::size_t>(4, vectors.size() - first);
        const double* values[4] = {};
        for (std::size_t k = 0; k < count; ++k) values[k] = vectors[first + k].elements().data();
        // The first vector's length stands for its whole group: a shorter neighbour would be read
        // past its end, a longer one summed only in part.
        const std::size_t length = vectors[first].elements().size();
        double sums[4];
        // laneSums<count>, for the 1 .. 4 vectors of this group.
        [&]<std::size_t... Less>(std::index_sequence<Less...>) {
            ((count == Less + 1 ? laneSums<Less + 1>(values, length, term, sums) : void()), ...);
        }(std::make_index_sequence<4>());
        // The callbacks start only when every sum of the group is complete, so they may change the
        // vectors in place, as subtractMeans and normalizeEach do.
        for (std::size_t k = 0; k < count; ++k) use(vectors[first + k], sums[k]);
    }
}

constexpr auto itself = [](double value) { return value; };
constexpr auto squared = [](double value) { return value * value; };

} // namespace

double VectorPropio::mean() const {
    assert(!elements_.empty());
    double sum = 0.0;
    // forEachSum returns nothing, so the callback carries the total out through the captured
    // variable.
    forEachSum(std::span(this, 1), itself, [&sum](const VectorPropio&, double total) { sum = total; });
    return sum / getCount();
}

void VectorPropio::subtract(double x) {
    for (double& value : elements_) value -= x;
}

void VectorPropio::normalize() { scaleToUnit(sumOfSquares()); }

void VectorPropio::scaleToUnit(double squares) {
    const double norm = std::sqrt(squares);
    // A vector of zeros is left as it is here instead of being divided by zero. For {3, 4} the
    // squares give 25, the norm 5 and the factor 0.2, hence {0.6, 0.8}.
    if (norm < 1e-6) return;
    const double factor = 1.0 / norm;
    for (double& value : elements_) value *= factor;
}

void VectorPropio::subtractMeans(std::span<VectorPropio> vectors) {
    forEachSum(vectors, itself, [](VectorPropio& vector, double sum) {
        assert(!vector.elements_.empty());
        vector.subtract(sum / vector.getCount());
    });
}

void VectorPropio::normalizeEach(std::span<VectorPropio> vectors) {
    forEachSum(vectors, squared, [](VectorPropio& vector, double squares) { vector.scaleToUnit(squares); });
}

void VectorPropio::add(const VectorPropio& other) {
    assert(other.getCount() >= getCount());
    // The loop runs over this vector's length, so further elements of a longer other are ignored.
    for (int i = 0; i < getCount(); ++i) (*this)[i] += other[i];
}

void VectorPropio::subtractVector(const VectorPropio& other) {
    assert(other.getCount() >= getCount());
    for (int i = 0; i < getCount(); ++i) (*this)[i] -= other[i];
}

VectorPropio VectorPropio::reversed() const {
    return VectorPropio(std::vector<double>(elements_.rbegin(), elements_.rend()));
}

double VectorPropio::maximum() const {
    assert(!elements_.empty());
    double max = elements_[0];
    for (double value : elements_) {
        if (value > max) max = value;
    }
    return max;
}

double VectorPropio::sumOfSquares() const {
    double sum = 0.0;
    forEachSum(std::span(this, 1), squared, [&sum](const VectorPropio&, double total) { sum = total; });
    return sum;
}

void VectorPropio::minMax(double& min, double& max) const {
    assert(!elements_.empty());
    // Both bounds start from the same element, so min never exceeds max, and a value above max
    // needs no test against min.
    min = max = elements_[0];
    for (std::size_t i = 1; i < elements_.size(); ++i) {
        if (elements_[i] > max) {
            max = elements_[i];
        } else if (elements_[i] < min) {
            min = elements_[i];
        }
    }
}

VectorPropio sumVectors(const VectorPropio& a, const VectorPropio& b) {
    VectorPropio result = a;
    result.add(b);
    return result;
}

VectorPropio scaleVector(double x, const VectorPropio& v) {
    VectorPropio result(v.getCount());
    for (int i = 0; i < v.getCount(); ++i) result[i] = x * v[i];
    return result;
}

VectorPropio convolveVectors(const VectorPropio& a, const VectorPropio& b) {
    // At least one argument needs an element, or the length would be -1. {1, 2, 3} with {1, 10}
    // gives the four elements {1, 12, 23, 30}.
    VectorPropio result(a.getCount() + b.getCount() - 1);
    for (int i = 0; i < result.getCount(); ++i) {
        double sum = 0.0;
        for (int j = 0; j < b.getCount(); ++j) {
            // Terms that fall outside a are left out, which treats a as surrounded by zeros at
            // both ends.
            if (i - j >= 0 && i - j < a.getCount()) sum = sum + b[j] * a[i - j];
        }
        result[i] = sum;
    }
    return result;
}

VectorPropio upsampleVector(const VectorPropio& v) {
    assert(v.getCount() > 0);
    // {5, 6, 7} becomes {5, 0, 6, 0, 7}, with no zero after the last element; an empty vector
    // would ask for length -1.
    VectorPropio result(2 * v.getCount() - 1);
    for (int i = 0; i < v.getCount(); ++i) result[2 * i] = v[i];
    return result;
}

VectorPropio downsampleVector(const VectorPropio& v) {
    // Rounding up keeps the last element of an odd length: five elements give those at 0, 2 and 4,
    // so this undoes upsampleVector. Four give those at 0 and 2.
    VectorPropio result((v.getCount() + 1) / 2);
    for (int i = 0; i < result.getCount(); ++i) result[i] = v[2 * i];
    return result;
}

VectorPropio addCentered(const VectorPropio& a, const VectorPropio& b) {
    const bool aIsLonger = a.getCount() >= b.getCount();
    const VectorPropio& longer = aIsLonger ? a : b;
    const VectorPropio& shorter = aIsLonger ? b : a;
    VectorPropio result = longer;
    // Lines up the elements at index count / 2. For lengths 7 and 4 the offset is 3 - 2 = 1, so
    // element 2 of the shorter lands on element 3 of the longer. The shorter always fits, as it is
    // no longer than the other.
    const int offset = longer.getCount() / 2 - shorter.getCount() / 2;
    for (int i = 0; i < shorter.getCount(); ++i) result[offset + i] += shorter[i];
    return result;
}

} // namespace zazudi::signal
