#pragma once

#include <vector>

namespace zazudi::components {

// Stretches count samples over n output columns (n >= count) with the cubic through each segment's
// four neighbouring samples. samples holds count + 3 values: the sample before the first, the count
// samples and the two after the last. Writes out[first .. first + n - 1], every one of them;
// nothing when count or n is 0 or n < count.
void cubicResample(const std::vector<double>& samples, int count, int first, int n, double out[]);

} // namespace zazudi::components
