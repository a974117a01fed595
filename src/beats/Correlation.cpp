#include "beats/Correlation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "signal/ConvolutionSums.h"

namespace zazudi::beats {

// Output k sums b[j] x a[k - j] over the j for which a has that element. With a laid out between
// m - 1 zeros on either side, every output takes all m terms in the same order instead: a missing
// term adds b[j] x 0.0, a zero, which leaves every sum as it is (a sum that starts from 0.0 is never
// -0.0), so the values are the same bit for bit. That holds for finite b only; a b that is not gets
// the sums term by term.
double maxConvolution(const signal::VectorPropio& a, const signal::VectorPropio& b) {
    const std::size_t n = a.elements().size();
    const std::size_t m = b.elements().size();
    const std::size_t count = n + m - 1;
    thread_local std::vector<double> sums;
    sums.assign(count, 0.0);
    if (m > 0 && std::all_of(b.elements().begin(), b.elements().end(), [](double v) { return std::isfinite(v); })) {
        thread_local std::vector<double> padded;
        padded.assign(count + m - 1, 0.0);
        std::copy(a.elements().begin(), a.elements().end(), padded.begin() + static_cast<std::ptrdiff_t>(m - 1));
        signal::convolutionSums(padded.data(), b.elements().data(), m, count, sums.data());
    } else {
        for (std::size_t j = 0; j < m; ++j) {
            for (std::size_t i = 0; i < n; ++i) sums[i + j] = sums[i + j] + b.elements()[j] * a.elements()[i];
        }
    }
    return *std::max_element(sums.begin(), sums.end());
}

} // namespace zazudi::beats
