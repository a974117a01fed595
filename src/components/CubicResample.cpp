#include "components/CubicResample.h"

#include <algorithm>

namespace zazudi::components {

void cubicResample(const std::vector<double>& samples, int count, int first, int n, double out[]) {
    if (count <= 0 || n <= 0 || n < count || samples.size() < static_cast<std::size_t>(count) + 3) return;
    const long long last = static_cast<long long>(first) + n;  // one past the last output
    long long i = first;
    for (int a = 0; a < count && i < last; ++a) {
        const double pm1 = samples[a];
        const double p0 = samples[a + 1];
        const double p1 = samples[a + 2];
        const double p2 = samples[a + 3];
        // f(t) = e + b t + c t^2 + d t^3 through the four samples at t = a - 1 .. a + 2.
        const double d = (p2 - 3 * p1 + 3 * p0 - pm1) / 6;
        const double c = ((p1 - 2 * p0 + pm1) - 6 * a * d) * 0.5;
        const double b = (1 - 2 * a) * c + (p0 - pm1) + (3 * a * (1 - a) - 1) * d;
        const double am1 = a - 1;
        const double e = pm1 - am1 * b - am1 * am1 * c - am1 * am1 * am1 * d;
        // The last segment fills every output left, the last one included.
        const long long end = std::min(first + (static_cast<long long>(a) + 1) * n / count, last);
        for (; i < end; ++i) {
            const double t = static_cast<double>((i - first) * count) / n;
            out[i] = e + b * t + c * t * t + d * t * t * t;
        }
    }
}

} // namespace zazudi::components
