#include "beats/Correlation.h"

#include <algorithm>
#include <vector>

namespace zazudi::beats {

double maxConvolution(const signal::VectorPropio& a, const signal::VectorPropio& b) {
    const int n = a.getCount();
    const int m = b.getCount();
    thread_local std::vector<double> sums;
    sums.assign(static_cast<std::size_t>(n + m - 1), 0.0);
    const double* x = a.elements().data();
    for (int j = 0; j < m; ++j) {
        const double factor = b[j];
        double* out = sums.data() + j;
        for (int k = 0; k < n; ++k) out[k] = out[k] + factor * x[k];
    }
    return *std::max_element(sums.begin(), sums.end());
}

} // namespace zazudi::beats
