#pragma once

#include "signal/VectorPropio.h"

namespace zazudi::beats {

// The largest element of signal::convolveVectors(a, b): each output the same products summed in
// the same order (term j ascending from 0.0), so the value is bit for bit the same; the outputs are
// accumulated side by side (signal::convolutionSums) and no result vector is returned. With
// a reversed unit-norm vector as a and another unit-norm vector as b it is the largest
// cross-correlation over all shifts.
double maxConvolution(const signal::VectorPropio& a, const signal::VectorPropio& b);

// maxConvolution(a, b) > threshold, without computing the outputs that cannot exceed it.
bool correlationExceeds(const signal::VectorPropio& a, const signal::VectorPropio& b, double threshold);

} // namespace zazudi::beats
