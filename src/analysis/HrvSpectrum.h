#pragma once

#include "analysis/NnPeriod.h"
#include "analysis/ResampledNn.h"
#include "analysis/TTrend.h"

// The frequency domain of the "HRV" analysis, by the method of the Task Force of the European
// Society of Cardiology and NASPE (1996): the NN intervals, each placed at the time of the beat that
// ends it, are interpolated by a cubic spline to an evenly sampled series at 4 Hz, and the power
// spectral density is Welch's average of Hann-windowed periodograms of 512-s segments overlapping
// by half. Band powers are the integral of the density over the band. Measured in time, not in
// beats, the figures do not depend on the heart rate.
namespace zazudi::analysis {

// Bins of a stored spectrum: bin k stands for k / 512 Hz, 0 to 0.5 Hz in all, as the views read it.
inline constexpr int spectrumBins = 256;
inline constexpr double spectrumBinHz = 1.0 / 512.0;

// The bands in Hz, lower bound included, upper excluded; the total is 0 to 0.4 Hz.
struct Band {
    double fromHz;
    double toHz;
};
inline constexpr Band ulfBand {0.0, 0.003};
inline constexpr Band vlfBand {0.003, 0.04};
inline constexpr Band lfBand {0.04, 0.15};
inline constexpr Band hfBand {0.15, 0.4};

// The band powers of a spectrum, in s^2.
struct BandPowers {
    double ulf = 0.0;
    double vlf = 0.0;
    double lf = 0.0;
    double hf = 0.0;
    double total = 0.0;  // ulf + vlf + lf + hf
};

// What a period reports: the powers in ms^2, LF and HF normalised to the power above VLF (percent)
// and LF/HF; a denominator of no power (below 10^-6 ms^2, rounding) gives 0.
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

// out[0 .. spectrumBins - 1]: the density in s^2/Hz of the NN intervals in the spans. The series
// is cut where two intervals lie more than 10 s apart (an artefact, a run of ectopic beats) and
// stretches shorter than two minutes take no part; all zeros when nothing is left.
void computeSpectrum(double out[], const TTrend& nnTrend, const TimeSpans& spans);
// The same from a series interpolated once for a longer span: the spans' own intervals read their
// samples from it (ResampledNn). Over spans that cover every stretch whole, the same bits as above.
void computeSpectrum(double out[], const ResampledNn& resampled, const TimeSpans& spans);

BandPowers bandPowers(const double spectrum[]);

SpectralValues spectralValues(const BandPowers& bands);

} // namespace zazudi::analysis
