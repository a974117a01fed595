#include "beats/Correlation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "signal/ConvolutionSums.h"

namespace zazudi::beats {

namespace {

// a between `zeros` zeros on either side, and `extra` more after, in a buffer kept between calls;
// each element is written once.
const double* laidBetweenZeros(const std::vector<double>& a, std::size_t zeros, std::size_t extra = 0) {
    thread_local std::vector<double> padded;
    padded.resize(a.size() + 2 * zeros + extra);
    const auto at = padded.begin() + static_cast<std::ptrdiff_t>(zeros);
    std::fill(padded.begin(), at, 0.0);
    std::fill(std::copy(a.begin(), a.end(), at), padded.end(), 0.0);
    return padded.data();
}

bool allFinite(const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double value) { return std::isfinite(value); });
}

} // namespace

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
    if (m > 0 && allFinite(b.elements())) {
        // Whole batches of outputs, the ones past the last over zeros laid out after a, and not read.
        const std::size_t batch = signal::convolutionBatch();
        const std::size_t batched = (count + batch - 1) / batch * batch;
        sums.resize(batched);
        signal::convolutionSums(laidBetweenZeros(a.elements(), m - 1, batched - count), b.elements().data(), m,
                                batched, sums.data());
    } else {
        sums.assign(count, 0.0);
        for (std::size_t j = 0; j < m; ++j) {
            for (std::size_t i = 0; i < n; ++i) sums[i + j] = sums[i + j] + b.elements()[j] * a.elements()[i];
        }
    }
    return *std::max_element(sums.begin(), sums.begin() + static_cast<std::ptrdiff_t>(count));
}

// Output k sums the products over the overlap of a and b at that shift, so by Cauchy-Schwarz it is
// at most the root of the product of the overlaps' squared norms. Outputs whose bound lies below
// the threshold, with a margin far above every rounding of the sums and the bounds, cannot exceed
// it and are not computed; the others are computed exactly as maxConvolution computes them. Vectors
// that are not finite, and sums that are not numbers, get maxConvolution itself.
bool correlationExceeds(const signal::VectorPropio& a, const signal::VectorPropio& b, double threshold) {
    const std::vector<double>& x = a.elements();
    const std::vector<double>& y = b.elements();
    const std::size_t n = x.size();
    const std::size_t m = y.size();
    if (n == 0 || m == 0) return maxConvolution(a, b) > threshold;
    thread_local std::vector<double> squaresA;
    thread_local std::vector<double> squaresB;
    // Two squares a step: each running sum waits for the one two elements back, not one. The
    // bounds only need the sums within the margin, whatever order they were added in.
    const auto prefixSquares = [](const std::vector<double>& v, std::vector<double>& prefix) {
        prefix.resize(v.size() + 1);
        prefix[0] = 0.0;
        std::size_t i = 0;
        for (; i + 1 < v.size(); i += 2) {
            const double square = v[i] * v[i];
            prefix[i + 1] = prefix[i] + square;
            prefix[i + 2] = prefix[i] + (square + v[i + 1] * v[i + 1]);
        }
        if (i < v.size()) prefix[i + 1] = prefix[i] + v[i] * v[i];
    };
    prefixSquares(x, squaresA);
    prefixSquares(y, squaresB);
    // An element that is not finite leaves its vector's sum of squares infinite or not a number,
    // and so does a square too large for a double: the bounds would not hold.
    if (!std::isfinite(squaresA[n]) || !std::isfinite(squaresB[m])) return maxConvolution(a, b) > threshold;
    const double cut = threshold - 1e-6 * (1.0 + std::sqrt(squaresA[n] * squaresB[m]));
    const std::size_t count = n + m - 1;
    const auto mayExceed = [&](std::size_t k) {
        const std::size_t low = k >= n ? k - n + 1 : 0;  // the overlap: b[low .. high], a[k - high .. k - low]
        const std::size_t high = std::min(k, m - 1);
        const double bound = (squaresB[high + 1] - squaresB[low]) * (squaresA[k - low + 1] - squaresA[k - high]);
        return !(cut > 0.0 && bound < cut * cut);
    };
    // Only the outermost outputs that may exceed matter. While the overlap grows at both ends (k
    // below the shorter length) its sums of squares, and so the bound, never fall; once it shrinks
    // at both (k from the longer length - 1 on) they never rise. There the outermost ones are
    // found by halving, between one by one.
    const std::size_t rising = std::min(n, m);
    const std::size_t falling = std::max(n, m) - 1;
    // The first k of from .. to - 1 for which holds(k) is false, or to; holds is true up to it.
    const auto firstFailing = [](std::size_t from, std::size_t to, auto&& holds) {
        while (from < to) {
            const std::size_t middle = from + (to - from) / 2;
            if (holds(middle)) {
                from = middle + 1;
            } else {
                to = middle;
            }
        }
        return from;
    };
    std::size_t first = firstFailing(0, rising, [&](std::size_t k) { return !mayExceed(k); });
    if (first == rising) {
        while (first < falling && !mayExceed(first)) ++first;
        // From falling on, the first or none; with n = m falling was the last of the rising ones.
        if (first == falling ? !mayExceed(first) : first > falling) return false;
    }
    std::size_t last = firstFailing(falling, count, mayExceed);
    if (last > falling) {
        --last;
    } else {
        // None from falling on: the last lies below it, at first or above.
        while (!mayExceed(last)) --last;
    }
    // Whole batches of outputs where there are as many: those added around the span cannot exceed
    // either, so they change no answer.
    const std::size_t batch = signal::convolutionBatch();
    const std::size_t span = std::min(count, (last - first + batch) / batch * batch);
    first = std::min(first, count - span);
    thread_local std::vector<double> sums;
    sums.resize(span);
    signal::convolutionSums(laidBetweenZeros(x, m - 1) + first, y.data(), m, sums.size(), sums.data());
    bool exceeds = false;
    for (const double sum : sums) {
        if (std::isnan(sum)) return maxConvolution(a, b) > threshold;
        exceeds = exceeds || sum > threshold;
    }
    return exceeds;
}

} // namespace zazudi::beats
