#include "analysis/Fft512.h"

#include <cmath>
#include <utility>

namespace zazudi::analysis {
namespace {

constexpr int kStages = 9;
constexpr double kPi = 3.14159265358979;  // fifteen digits, not M_PI: part of the recipe
constexpr double kPowerFloor = 0.0005;

// cos and -sin of pi / 2^(8 - m) for stage m: the twiddle step of a span of 2^(9 - m) points. Filled
// once per process on first use and only read afterwards.
struct FftTables {
    double cosTable[kStages];
    double sinTable[kStages];

    FftTables() {
        for (int m = 0; m < kStages; ++m) {
            const double s = static_cast<double>(1 << (8 - m));
            cosTable[m] = std::cos(kPi / s);
            sinTable[m] = -std::sin(kPi / s);
        }
    }
};

const FftTables& fftTables() {
    static const FftTables tables;
    return tables;
}

// The phase, an arctangent per bin, costs more than the rest of the transform; the spectra of the
// analysis skip it.
template <bool withPhase>
void transform(double re[], double im[], double power[], double phase[], int n) {
    const FftTables& tables = fftTables();
    if (n != fftLength) return;

    for (int m = 0; m < kStages - 1; ++m) {
        const int span = fftLength >> m;
        const int half = span / 2;
        double wr = 1.0;
        double wi = 0.0;
        for (int j = 0; j < half; ++j) {
            for (int i = j; i < fftLength; i += span) {
                const int k = i + half;
                const double ar = re[i];
                const double ai = im[i];
                const double br = re[k];
                const double bi = im[k];
                re[i] = ar + br;
                im[i] = ai + bi;
                const double dr = ar - br;
                const double di = ai - bi;
                re[k] = dr * wr - di * wi;
                im[k] = dr * wi + di * wr;
            }
            const double nextWr = wr * tables.cosTable[m] - wi * tables.sinTable[m];
            wi = wr * tables.sinTable[m] + wi * tables.cosTable[m];
            wr = nextWr;
        }
    }

    for (int i = 0; i < fftLength; i += 2) {
        const double ar = re[i];
        const double ai = im[i];
        re[i] = ar + re[i + 1];
        im[i] = ai + im[i + 1];
        re[i + 1] = ar - re[i + 1];
        im[i + 1] = ai - im[i + 1];

        power[i] = re[i] * re[i] + im[i] * im[i];
        const bool floored = power[i] <= kPowerFloor;
        if (floored) power[i] = kPowerFloor;
        power[i + 1] = re[i + 1] * re[i + 1] + im[i + 1] * im[i + 1];
        if constexpr (withPhase) {
            phase[i] = floored ? 0.0 : std::atan2(im[i], re[i]);
            phase[i + 1] = power[i + 1] == 0.0 ? 0.0 : std::atan2(im[i + 1], re[i + 1]);
        }
    }

    // Bit reversal of the four arrays together brings the bins into natural order.
    int j = 0;
    for (int i = 0; i < fftLength - 1; ++i) {
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
            std::swap(power[i], power[j]);
            if constexpr (withPhase) std::swap(phase[i], phase[j]);
        }
        int k = fftLength / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

} // namespace

void fft512(double re[], double im[], double power[], double phase[], int n) {
    transform<true>(re, im, power, phase, n);
}

void fft512Power(double re[], double im[], double power[], int n) { transform<false>(re, im, power, nullptr, n); }

} // namespace zazudi::analysis
