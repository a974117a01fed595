/*
 * Collects the intervals between consecutive normal beats (NN) and derives heart rate variability
 * from them in the time and frequency domains. During the run analyzeBeat filters each beat and
 * appends the accepted intervals and their successive differences to trends. endAnalysis then
 * computes the results from these trends, for the whole recording, the awake and asleep periods,
 * each hour and, for band powers, each five minutes. beginAnalysis must come first, since it sizes
 * the arrays and clears the beat chain, and beats must arrive in time order.
 */
#include "analysis/THRVAnalysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "analysis/HrvSpectrum.h"
#include "analysis/HrvTimeDomain.h"
#include "analysis/NnHistogram.h"
#include "analysis/ResampledNn.h"
#include "beats/TBeat.h"

namespace zazudi::analysis {
namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr double kSecondsPer5Min = 300.0;
// Serves both as the bin density of the five-minute trends and as the number of five-minute
// spectra per hour, so the two stay on the same grid.
constexpr int kFiveMinutesPerHour = 12;
// Fraction of the reference median by which an interval may differ before it counts as an
// artefact.
constexpr double kLargestChange = 0.2;
// Beyond these a normal-to-normal interval is a gap in the signal or a missed beat, not sinus rhythm.
constexpr double kShortestNnS = 0.3;
constexpr double kLongestNnS = 2.0;
// After a longer pause than this between candidates, the older ones no longer serve as a
// reference.
constexpr double kReferenceLifeS = 10.0;

void resetAll(std::initializer_list<TTrend*> trends) {
    for (TTrend* trend : trends) trend->reset();
}

} // namespace

// The four times bound the awake and asleep periods and are used at the end of the run, where
// dailySpans turns them into stretches of the recording. The key suffixes keep the results of the
// periods apart.
THRVAnalysis::THRVAnalysis(double awakeStart, double awakeEnd, double asleepStart, double asleepEnd)
    : awakeStart_(awakeStart), awakeEnd_(awakeEnd), asleepStart_(asleepStart), asleepEnd_(asleepEnd),
      nnTrend_(addResult<TTrend>("NN_TREND")), nnDiffTrend_(addResult<TTrend>("NN_DIFF_TREND")),
      avgNn5Trend_(addResult<TAvgGroupTrend>("AVGNN5_TREND")), sdnn5Trend_(addResult<TStDevGroupTrend>("SDNN5_TREND")),
      avgNn_(addResult<TValue>("AVGNN", "Intervalo NN promedio")), sdnn_(addResult<TValue>("SDNN", "SDNN")),
      sdannIdx_(addResult<TValue>("SDANN_IDX", "Indice SDANN")), sdnnIdx_(addResult<TValue>("SDNN_IDX", "Indice SDNN")),
      rmssd_(addResult<TValue>("RMSSD", "RMSSD")), pnn50_(addResult<TValue>("PNN50", "PNN50")),
      nnCountPerHour_(addResult<TCountGroupTrend>("NN_COUNT_PER_HOUR", "Cantidad de intervalos NN por hora")),
      timeDomainPerHour_ {addResult<TTrend>("AVGNN_PER_HOUR", "Intervalo NN promedio por hora"),
                          addResult<TTrend>("SDNN_PER_HOUR", "SDNN por hora"),
                          addResult<TTrend>("RMSSD_PER_HOUR", "RMSSD por hora"),
                          addResult<TTrend>("PNN50_PER_HOUR", "PNN50 por hora")},
      hrvIndex_(addResult<TValue>("HRV_INDEX", "Indice HRV")), tinnIndex_(addResult<TValue>("TINN_INDEX", "Indice TINN")),
      timeDomainAwake_(addTimeDomainResults("_AWAKE")), timeDomainAsleep_(addTimeDomainResults("_ASLEEP")),
      spectral_(addSpectralResults<TValue>("")), psd_(addResult<TValueArray>("PSD")),
      spectralAwake_(addSpectralResults<TValue>("_AWAKE")), psdAwake_(addResult<TValueArray>("PSD_AWAKE")),
      spectralAsleep_(addSpectralResults<TValue>("_ASLEEP")), psdAsleep_(addResult<TValueArray>("PSD_ASLEEP")),
      spectralPerHour_(addSpectralResults<TTrend>("_PER_HOUR")), psdPerHour_(addResult<TValueArray>("PSD_PER_HOUR")),
      totalPower5MinTrend_(addResult<TTrend>("TOTAL_POWER_5MIN_TREND")),
      vlfPower5MinTrend_(addResult<TTrend>("VLF_POWER_5MIN_TREND")),
      lfPower5MinTrend_(addResult<TTrend>("LF_POWER_5MIN_TREND")),
      hfPower5MinTrend_(addResult<TTrend>("HF_POWER_5MIN_TREND")) {}

THRVAnalysis::TimeDomainResults<TValue> THRVAnalysis::addTimeDomainResults(const std::string& suffix) {
    return {addResult<TValue>("AVGNN" + suffix), addResult<TValue>("SDNN" + suffix),
            addResult<TValue>("RMSSD" + suffix), addResult<TValue>("PNN50" + suffix)};
}

// R is TValue where a period has one number per measure, and TTrend where each hour adds a point.
template <typename R>
THRVAnalysis::SpectralResults<R> THRVAnalysis::addSpectralResults(const std::string& suffix) {
    // Braced initialisation runs in order: the keys are registered in the order of the members.
    return {addResult<R>("TOTAL_POWER" + suffix), addResult<R>("ULF_POWER" + suffix),
            addResult<R>("VLF_POWER" + suffix),   addResult<R>("LF_POWER" + suffix),
            addResult<R>("HF_POWER" + suffix),    addResult<R>("LF_NORM" + suffix),
            addResult<R>("HF_NORM" + suffix),     addResult<R>("LF_HF_RATIO" + suffix)};
}

// Returns all results and the beat chain to their starting state, so that a repeated run does not
// add to the previous one.
void THRVAnalysis::beginAnalysis() {
    resetPointSeries(nnTrend_);
    resetPointSeries(nnDiffTrend_);
    sizeBins(avgNn5Trend_, kFiveMinutesPerHour);
    sizeBins(sdnn5Trend_, kFiveMinutesPerHour);
    sizeBins(nnCountPerHour_, 1);
    resetAll({&timeDomainPerHour_.avgNn, &timeDomainPerHour_.sdnn, &timeDomainPerHour_.rmssd,
                      &timeDomainPerHour_.pnn50});

    for (TValue* value : {&avgNn_, &sdnn_, &sdannIdx_, &sdnnIdx_, &rmssd_, &pnn50_, &hrvIndex_, &tinnIndex_})
        value->value = 0.0;
    // These zeros are the final result for a period without spans, because endTimeDomain then
    // writes nothing to it.
    for (auto* period : {&timeDomainAwake_, &timeDomainAsleep_})
        for (TValue* value : {&period->avgNn, &period->sdnn, &period->rmssd, &period->pnn50}) value->value = 0.0;
    for (auto* period : {&spectral_, &spectralAwake_, &spectralAsleep_})
        for (TValue* value : {&period->total, &period->ulf, &period->vlf, &period->lf, &period->hf, &period->lfNorm,
                              &period->hfNorm, &period->lfHfRatio})
            value->value = 0.0;

    // endSpectral writes through raw pointers to this storage, so it must have its full length
    // before the run ends.
    for (TValueArray* psd : {&psd_, &psdAwake_, &psdAsleep_}) psd->values.assign(spectrumBins, 0.0);
    resetAll({&spectralPerHour_.total, &spectralPerHour_.ulf, &spectralPerHour_.vlf, &spectralPerHour_.lf,
                      &spectralPerHour_.hf, &spectralPerHour_.lfNorm, &spectralPerHour_.hfNorm,
                      &spectralPerHour_.lfHfRatio});
    // One row of spectrumBins values per hour, laid end to end, with hour h starting at h *
    // spectrumBins. The row beyond the last hour stays zero, and max keeps a negative count from
    // becoming a huge size.
    psdPerHour_.values.assign(static_cast<std::size_t>(std::max(hourCount + 1, 0)) * spectrumBins, 0.0);
    resetAll({&totalPower5MinTrend_, &vlfPower5MinTrend_, &lfPower5MinTrend_, &hfPower5MinTrend_});

    previousNn_ = 0.0;
    previousNormal_ = false;
    // Also retires the old contents of recentCandidates_, since entries at or beyond the count are
    // not read. lastCandidateTime_ needs no reset: with a count of 0 its test changes nothing.
    candidateCount_ = 0;
}

// Judges an interval first by fixed limits, then against the median of the candidates before it.
// The call changes state: an interval within the limits joins the reference even when it is
// rejected, which lets the median adapt to a lasting change of rate. Call it once per interval, in
// time order.
bool THRVAnalysis::isArtefact(double rr, double t) {
    if (rr < kShortestNnS || rr > kLongestNnS) return true;
    // Restarting at 0 makes the ring fill from slot 0 again, so its first known entries are the
    // valid ones.
    if (t - lastCandidateTime_ > kReferenceLifeS) candidateCount_ = 0;
    lastCandidateTime_ = t;
    const int known = std::min(candidateCount_, referenceCount);
    // Copied before rr is stored, so that rr is not compared with itself; nth_element may then
    // reorder the copy without disturbing the ring's order of age.
    std::array<double, referenceCount> recent = recentCandidates_;
    // The counter runs on past the array size, and the remainder picks the oldest slot to
    // overwrite.
    recentCandidates_[static_cast<std::size_t>(candidateCount_ % referenceCount)] = rr;
    ++candidateCount_;
    // Without a reference the interval is accepted on the fixed limits alone.
    if (known == 0) return false;
    // The median follows a true change of rate within three beats, and one stray interval does
    // not move it.
    const auto middle = recent.begin() + known / 2;
    // Puts the middle element in place without a full sort. For an even number it is the upper of
    // the two middle ones: of 4 values, the third smallest.
    std::nth_element(recent.begin(), middle, recent.begin() + known);
    // With a median of 0.8 s the allowed change is 0.16 s, so 0.9 s passes and 1.0 s is an
    // artefact.
    return std::fabs(rr - *middle) > kLargestChange * *middle;
}

// The negated comparison lets a pulse value of 0, a negative one or a NaN count as unpaced.
bool THRVAnalysis::isNormal(const beats::TBeat& beat) const {
    return basicTypeOf(beat) == basicTypes::N && !(beat.getValue(beats::TBeat::PacemakerPulse) > 0.0);
}

// Runs a small state machine: previousNormal_ says whether the last beat can start an NN interval,
// and previousNn_ holds the last accepted interval, or 0 when no difference may be formed with it.
void THRVAnalysis::analyzeBeat(const beats::TBeat& beat) {
    const double rr = beat.getValue(beats::TBeat::RR);
    // A beat that is not normal, or one without an RR, breaks the chain: neither its own interval
    // nor the next one is NN, and no difference is formed across it.
    if (!isNormal(beat) || !(rr > 0.0)) {
        previousNormal_ = false;
        previousNn_ = 0.0;
        return;
    }
    // The order of the test matters: isArtefact stores what it is given, so intervals that do not
    // join two normal beats must not reach it.
    if (previousNormal_ && isArtefact(rr, beat.time)) {
        // previousNormal_ stays true, because the beat itself is normal and the next interval may
        // be NN again. Only the difference across the artefact is suppressed.
        previousNn_ = 0.0;
        return;
    }
    if (previousNormal_) {
        const double t = beat.time;
        nnCountPerHour_.add(t, 1.0);
        nnTrend_.add(t, rr);
        // The five-minute trends hold milliseconds, while nnTrend_ and nnDiffTrend_ stay in
        // seconds.
        avgNn5Trend_.add(t, rr * 1000.0);
        sdnn5Trend_.add(t, rr * 1000.0);
        if (previousNn_ > 0.0) nnDiffTrend_.add(t, rr - previousNn_);
    }
    // After an ectopic beat the first normal beat stores 0 and reopens the chain, the second
    // yields an interval but no difference, and the third yields both.
    previousNn_ = previousNormal_ ? rr : 0.0;
    previousNormal_ = true;
}

void THRVAnalysis::endAnalysis() {
    // Too few intervals for statistics: the single values keep their zeros, and the hourly trends
    // get a zero point per hour so that they have as many points as after a full run.
    if (nnTrend_.count() < 2) {
        for (int h = 0; h < hourCount; ++h) {
            const double x = h * kSecondsPerHour;
            for (TTrend* trend : {&timeDomainPerHour_.avgNn, &timeDomainPerHour_.sdnn, &timeDomainPerHour_.rmssd,
                                  &timeDomainPerHour_.pnn50, &spectralPerHour_.total, &spectralPerHour_.ulf,
                                  &spectralPerHour_.vlf, &spectralPerHour_.lf, &spectralPerHour_.hf,
                                  &spectralPerHour_.lfNorm, &spectralPerHour_.hfNorm, &spectralPerHour_.lfHfRatio})
                trend->add(x, 0.0);
        }
        return;
    }
    endTimeDomain();
    endSpectral();
}

// Applies the same two computations, one on the intervals and one on their differences, to
// different time spans. Both trends must be complete by now.
void THRVAnalysis::endTimeDomain() {
    const double recordingEnd = hourCount * kSecondsPerHour;
    const TimeSpans wholeRecording = spanBetween(0.0, recordingEnd);
    const MeanAndSdnn whole = computeMeanAndSdnn(nnTrend_, wholeRecording);
    avgNn_.value = whole.meanMs;
    sdnn_.value = whole.sdnnMs;
    const RmssdAndPnn50 wholeDiffs = computeRmssdAndPnn50(nnDiffTrend_, wholeRecording);
    rmssd_.value = wholeDiffs.rmssdMs;
    pnn50_.value = wholeDiffs.pnn50Percent;

    const auto fillPeriod = [this, recordingEnd](TimeDomainResults<TValue>& period, double start, double end) {
        const TimeSpans spans = dailySpans(start, end, recordingEnd);
        // Leaves the zeros from beginAnalysis in place.
        if (spans.empty()) return;
        const MeanAndSdnn nn = computeMeanAndSdnn(nnTrend_, spans);
        period.avgNn.value = nn.meanMs;
        period.sdnn.value = nn.sdnnMs;
        const RmssdAndPnn50 diffs = computeRmssdAndPnn50(nnDiffTrend_, spans);
        period.rmssd.value = diffs.rmssdMs;
        period.pnn50.value = diffs.pnn50Percent;
    };
    fillPeriod(timeDomainAwake_, awakeStart_, awakeEnd_);
    fillPeriod(timeDomainAsleep_, asleepStart_, asleepEnd_);

    // Each hour gets one point, placed at its start: hour 2 covers 7200 s to 10800 s and is
    // plotted at 7200.
    for (int h = 0; h < hourCount; ++h) {
        const double start = h * kSecondsPerHour;
        const TimeSpans hour = spanBetween(start, start + kSecondsPerHour);
        const MeanAndSdnn nn = computeMeanAndSdnn(nnTrend_, hour);
        timeDomainPerHour_.avgNn.add(start, nn.meanMs);
        timeDomainPerHour_.sdnn.add(start, nn.sdnnMs);
        const RmssdAndPnn50 diffs = computeRmssdAndPnn50(nnDiffTrend_, hour);
        timeDomainPerHour_.rmssd.add(start, diffs.rmssdMs);
        timeDomainPerHour_.pnn50.add(start, diffs.pnn50Percent);
    }

    // The two indices use different five-minute statistics: this one starts from the bin means,
    // the next from the bin deviations. Both trends hold milliseconds.
    sdannIdx_.value = sdannIndex(avgNn5Trend_);
    sdnnIdx_.value = sdnnIndex(sdnn5Trend_);

    // Built once from all NN intervals and shared by both geometric indices.
    const NnHistogram histogram(nnTrend_);
    hrvIndex_.value = histogram.triangularIndex();
    tinnIndex_.value = histogram.tinn();
}

// Resamples the NN series once, then takes a spectrum for each span and reduces it to band values.
void THRVAnalysis::endSpectral() {
    const double recordingEnd = hourCount * kSecondsPerHour;
    // Every span reads the recording's one interpolation: the recording's own spectrum is the
    // same as if resampled alone, the others differ from a spline of their own only near their
    // first and last intervals, where the window leaves little weight.
    const ResampledNn resampled(nnTrend_, spanBetween(0.0, recordingEnd));
    // Leaves the spectrum in out, which needs room for spectrumBins values, and returns the band
    // values derived from it. Callers thus choose whether the spectrum is kept as a result or is
    // scratch.
    const auto spectrumOf = [&resampled](double out[], const TimeSpans& spans) {
        computeSpectrum(out, resampled, spans);
        return spectralValues(bandPowers(out));
    };
    const auto store = [](SpectralResults<TValue>& results, const SpectralValues& values) {
        results.total.value = values.total;
        results.ulf.value = values.ulf;
        results.vlf.value = values.vlf;
        results.lf.value = values.lf;
        results.hf.value = values.hf;
        results.lfNorm.value = values.lfNorm;
        results.hfNorm.value = values.hfNorm;
        results.lfHfRatio.value = values.lfHfRatio;
    };

    store(spectral_, spectrumOf(psd_.values.data(), spanBetween(0.0, recordingEnd)));
    store(spectralAwake_, spectrumOf(psdAwake_.values.data(), dailySpans(awakeStart_, awakeEnd_, recordingEnd)));
    store(spectralAsleep_, spectrumOf(psdAsleep_.values.data(), dailySpans(asleepStart_, asleepEnd_, recordingEnd)));

    for (int h = 0; h < hourCount; ++h) {
        const double start = h * kSecondsPerHour;
        // The spectrum goes straight into this hour's row of psdPerHour_, which beginAnalysis has
        // sized.
        const SpectralValues values =
            spectrumOf(psdPerHour_.values.data() + static_cast<std::size_t>(h) * spectrumBins,
                       spanBetween(start, start + kSecondsPerHour));
        spectralPerHour_.total.add(start, values.total);
        spectralPerHour_.ulf.add(start, values.ulf);
        spectralPerHour_.vlf.add(start, values.vlf);
        spectralPerHour_.lf.add(start, values.lf);
        spectralPerHour_.hf.add(start, values.hf);
        spectralPerHour_.lfNorm.add(start, values.lfNorm);
        spectralPerHour_.hfNorm.add(start, values.hfNorm);
        spectralPerHour_.lfHfRatio.add(start, values.lfHfRatio);
    }

    // Scratch space reused by each five-minute span, whose spectrum is not kept.
    std::array<double, spectrumBins> spectrum {};
    // A recording of 24 hours gives 288 spans; j = 13 starts at 3900 s, the second span of hour 1.
    for (int j = 0; j < hourCount * kFiveMinutesPerHour; ++j) {
        const double start = j * kSecondsPer5Min;
        const SpectralValues values = spectrumOf(spectrum.data(), spanBetween(start, start + kSecondsPer5Min));
        totalPower5MinTrend_.add(start, values.total);
        vlfPower5MinTrend_.add(start, values.vlf);
        lfPower5MinTrend_.add(start, values.lf);
        hfPower5MinTrend_.add(start, values.hf);
    }
}

} // namespace zazudi::analysis
