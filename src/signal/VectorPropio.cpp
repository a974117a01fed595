#include "signal/VectorPropio.h"

#include <cmath>

namespace zazudi::signal {

double VectorPropio::mean() const {
    assert(!elements_.empty());
    double sum = 0.0;
    for (double value : elements_) sum = sum + value;
    return sum / getCount();
}

void VectorPropio::subtract(double x) {
    for (double& value : elements_) value -= x;
}

void VectorPropio::normalize() {
    const double norm = std::sqrt(sumOfSquares());
    if (norm < 1e-6) return;
    const double factor = 1.0 / norm;
    for (double& value : elements_) value *= factor;
}

void VectorPropio::add(const VectorPropio& other) {
    assert(other.getCount() >= getCount());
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
    for (double value : elements_) sum = sum + value * value;
    return sum;
}

void VectorPropio::minMax(double& min, double& max) const {
    assert(!elements_.empty());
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
    VectorPropio result(a.getCount() + b.getCount() - 1);
    for (int i = 0; i < result.getCount(); ++i) {
        double sum = 0.0;
        for (int j = 0; j < b.getCount(); ++j) {
            if (i - j >= 0 && i - j < a.getCount()) sum = sum + b[j] * a[i - j];
        }
        result[i] = sum;
    }
    return result;
}

VectorPropio upsampleVector(const VectorPropio& v) {
    assert(v.getCount() > 0);
    VectorPropio result(2 * v.getCount() - 1);
    for (int i = 0; i < v.getCount(); ++i) result[2 * i] = v[i];
    return result;
}

VectorPropio downsampleVector(const VectorPropio& v) {
    VectorPropio result((v.getCount() + 1) / 2);
    for (int i = 0; i < result.getCount(); ++i) result[i] = v[2 * i];
    return result;
}

VectorPropio addCentered(const VectorPropio& a, const VectorPropio& b) {
    const bool aIsLonger = a.getCount() >= b.getCount();
    const VectorPropio& longer = aIsLonger ? a : b;
    const VectorPropio& shorter = aIsLonger ? b : a;
    VectorPropio result = longer;
    const int offset = longer.getCount() / 2 - shorter.getCount() / 2;
    for (int i = 0; i < shorter.getCount(); ++i) result[offset + i] += shorter[i];
    return result;
}

} // namespace zazudi::signal
