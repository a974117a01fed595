#pragma once

#include "analysis/TTrend.h"

// The frequency domain of the "HRV" analysis: the averaged power spectrum of the NN intervals of a
// period, one sample per interval (no resampling in time; the gaps of beats that are not normal
// are closed up), and its bands. Bin k of a spectrum of n points stands for k / n Hz.
namespace zazudi::analysis {

// The five band sums of a spectrum, in s^2.
struct BandPowers {
    double ulf = 0.0;
    double vlf = 0.0;
    double lf = 0.0;
    double hf = 0.0;
    double total = 0.0;  // ulf + vlf + lf + hf; the bins from 0.4 Hz on count in no band
};

// What a period reports: the powers in ms^2, LF and HF normalised to the power above VLF (percent)
// and LF/HF; a zero denominator gives 0.
struct SpectralValues {
    double total = 0.0;
    double ulf = 0.0;
    double vlf = 0.0;
    double lf = 0.0;
    double hf = 0.0;
    double lfNorm = 0.0;
    double hfNorm = 0.0;
    double lfHfRatio = 0.0;
};

// out[0 .. n/2 - 1]: the mean periodogram of consecutive segments of n intervals of the period
// (NnPeriod over nnTrend; the last segment padded with zeros), each interval less the one mean of
// the whole period, divided by n^2/8. All zeros for a period of fewer than 2 intervals. n is the
// transform length, 512.
void computeSpectrum(double out[], int n, const TTrend& nnTrend, double start, double end);

// The band sums of a spectrum of n/2 values, each times its band width in Hz.
BandPowers bandPowers(const double spectrum[], int n);

SpectralValues spectralValues(const BandPowers& bands);

} // namespace zazudi::analysis
