#pragma once

#include <cstdint>
#include <optional>

#include "beats/TQRSDetector.h"

namespace zazudi::signal {
class TSignal;
}

// The edges of one channel's QRS and its isoelectric level, found on the ECG samples themselves
// rather than on the wavelet scales: the scales smear a wave's edges over their own width, which
// puts the QRS end on the S upstroke of a deep S wave and widens every QRS. These are the points
// the level and width measures of a beat are read at, as a cardiologist reads them on the strip.
//
// The QRS is the run of steep slope around its main wave; its onset and its end (the J point) are
// where the slope, walking out of that run, first stays below a small share of the QRS's steepest
// slope and below the noise. The isoelectric level is the mean of the flattest 20 ms of the PR segment (for a beat
// without P wave, the same span before the QRS). ST is read at J + 80 ms, at J + 60 ms when the
// heart beats faster than 100 per minute (RR below 0.6 s), where the J + 80 ms point falls on the
// T wave.
namespace zazudi::beats::measures {

struct SignalMarks {
    std::int32_t qrsOnset = 0;
    std::int32_t jPoint = 0;
    double isoelectricLevel = 0.0;  // sample units
};

// The marks of the channel's beat delineated in record; none when the channel shows no QRS there
// (no steep slope around its main wave) or the beat lies too near either end of the signal.
std::optional<SignalMarks> findSignalMarks(const TQRSDetector::BeatData& record, signal::TSignal& signal, int channel);

// The point ST is read at for a heart with the given RR interval, s (0 when unknown: J + 80 ms).
std::int32_t stPoint(const SignalMarks& marks, double rrS, int rateHz);

// The mean of the samples within 8 ms of position, sample units.
double levelAt(signal::TSignal& signal, int channel, std::int32_t position);

// The largest sample within 16 ms of the R peak, minus the isoelectric level: the R wave's height,
// sample units (never negative).
double rAmplitude(const SignalMarks& marks, std::int32_t rPeak, signal::TSignal& signal, int channel);

} // namespace zazudi::beats::measures
