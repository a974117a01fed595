#include "beats/Correlation.h"

#include <algorithm>
#include <vector>

namespace zazudi::beats {

namespace {

// sums[k] += factor × x[k] for k below n. Four neighbouring outputs per step, each its own sum,
// which the compiler turns into vector instructions; the order of each output's terms is kept.
void accumulate(double* __restrict sums, const double* __restrict x, double factor, int n) {
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        sums[k] = sums[k] + factor * x[k];
        sums[k + 1] = sums[k + 1] + factor * x[k + 1];
        sums[k + 2] = sums[k + 2] + factor * x[k + 2];
        sums[k + 3] = sums[k + 3] + factor * x[k + 3];
    }
    for (; k < n; ++k) sums[k] = sums[k] + factor * x[k];
}

} // namespace

double maxConvolution(const signal::VectorPropio& a, const signal::VectorPropio& b) {
    const int n = a.getCount();
    const int m = b.getCount();
    thread_local std::vector<double> sums;
    sums.assign(static_cast<std::size_t>(n + m - 1), 0.0);
    for (int j = 0; j < m; ++j) accumulate(sums.data() + j, a.elements().data(), b[j], n);
    return *std::max_element(sums.begin(), sums.end());
}

} // namespace zazudi::beats
