#pragma once

#include <array>
#include <string>

#include "analysis/TAvgGroupTrend.h"
#include "analysis/TCountGroupTrend.h"
#include "analysis/TStDevGroupTrend.h"
#include "analysis/TTrend.h"
#include "analysis/TValue.h"
#include "analysis/TValueArray.h"
#include "analysis/TZazudiAnalysis.h"

namespace zazudi::analysis {

// "HRV": heart-rate variability over the NN intervals of a run, the RR intervals of normal beats
// that follow a normal beat. A beat is normal here when its class is labelled normal and no
// pacemaker pulse was found in it: a class labelled normal by hand may hold paced beats and fusions
// of paced and normal beats, and their intervals are the pacemaker's, not the sinus node's. Every
// other beat (paced, ventricular, fusion, supraventricular, unknown, unclassified) breaks the chain:
// neither the interval that ends on it nor the one that starts from it is NN.
// Time-domain measures (mean NN, SDNN, SDANN and SDNN indexes, RMSSD, pNN50, triangular index,
// TINN) and spectra with their band powers, each for the whole recording, an awake and an asleep
// period and hour by hour, with the NN series and five-minute series.
// The series hold seconds, the time-domain measures milliseconds and the powers ms^2; the spectra
// (PSD arrays) stay in s^2. Thirteen results carry an untranslated Spanish caption.
//
// The periods are fixed for the object's life, in seconds from the recording start of their clock
// times on the first day; each is taken on every day of the recording it falls in (dailySpans).
//
// An interval counts as NN only when it is not an artefact: one outside 0.3-2.0 s, or one that
// differs by more than 20 % from
// the median of the five NN candidates before it (a missed ectopic beat, a missed or extra
// detection) is left out, and no successive difference is formed across it. Candidates more than
// 10 s apart (a long run of ectopic beats, noise) start the reference afresh.
class THRVAnalysis : public TZazudiAnalysis {
public:
    THRVAnalysis(double awakeStart, double awakeEnd, double asleepStart, double asleepEnd);

    void beginAnalysis() override;
    void analyzeBeat(const beats::TBeat& beat) override;
    void endAnalysis() override;

    double getAwakeStart() const { return awakeStart_; }
    double getAwakeEnd() const { return awakeEnd_; }
    double getAsleepStart() const { return asleepStart_; }
    double getAsleepEnd() const { return asleepEnd_; }

private:
    // AVGNN, SDNN, RMSSD and PNN50 of a period.
    template <typename R>
    struct TimeDomainResults {
        R& avgNn;
        R& sdnn;
        R& rmssd;
        R& pnn50;
    };
    // The band powers, normalised powers and ratio of a period, under keys with a common suffix.
    template <typename R>
    struct SpectralResults {
        R& total;
        R& ulf;
        R& vlf;
        R& lf;
        R& hf;
        R& lfNorm;
        R& hfNorm;
        R& lfHfRatio;
    };

    TimeDomainResults<TValue> addTimeDomainResults(const std::string& suffix);
    template <typename R>
    SpectralResults<R> addSpectralResults(const std::string& suffix);

    void endTimeDomain();
    void endSpectral();
    bool isArtefact(double rr, double t);
    bool isNormal(const beats::TBeat& beat) const;

    double awakeStart_;
    double awakeEnd_;
    double asleepStart_;
    double asleepEnd_;

    TTrend& nnTrend_;                                 // "NN_TREND": (beat time, NN s)
    TTrend& nnDiffTrend_;                             // "NN_DIFF_TREND": (later beat time, difference s)
    TAvgGroupTrend& avgNn5Trend_;                     // "AVGNN5_TREND"
    TStDevGroupTrend& sdnn5Trend_;                    // "SDNN5_TREND"
    TValue& avgNn_;                                   // "AVGNN"
    TValue& sdnn_;                                    // "SDNN"
    TValue& sdannIdx_;                                // "SDANN_IDX"
    TValue& sdnnIdx_;                                 // "SDNN_IDX"
    TValue& rmssd_;                                   // "RMSSD"
    TValue& pnn50_;                                   // "PNN50"
    TCountGroupTrend& nnCountPerHour_;                // "NN_COUNT_PER_HOUR"
    TimeDomainResults<TTrend> timeDomainPerHour_;     // "<measure>_PER_HOUR"
    TValue& hrvIndex_;                                // "HRV_INDEX"
    TValue& tinnIndex_;                               // "TINN_INDEX"
    TimeDomainResults<TValue> timeDomainAwake_;       // "<measure>_AWAKE"
    TimeDomainResults<TValue> timeDomainAsleep_;      // "<measure>_ASLEEP"
    SpectralResults<TValue> spectral_;                // "TOTAL_POWER" ... "LF_HF_RATIO"
    TValueArray& psd_;                                // "PSD"
    SpectralResults<TValue> spectralAwake_;           // "<power>_AWAKE"
    TValueArray& psdAwake_;                           // "PSD_AWAKE"
    SpectralResults<TValue> spectralAsleep_;          // "<power>_ASLEEP"
    TValueArray& psdAsleep_;                          // "PSD_ASLEEP"
    SpectralResults<TTrend> spectralPerHour_;         // "<power>_PER_HOUR"
    TValueArray& psdPerHour_;                         // "PSD_PER_HOUR": hour h at h * 256, one spare hour
    TTrend& totalPower5MinTrend_;                     // "TOTAL_POWER_5MIN_TREND"
    TTrend& vlfPower5MinTrend_;                       // "VLF_POWER_5MIN_TREND"
    TTrend& lfPower5MinTrend_;                        // "LF_POWER_5MIN_TREND"
    TTrend& hfPower5MinTrend_;                        // "HF_POWER_5MIN_TREND"

    // The chain of normal beats within a run.
    double previousNn_ = 0.0;       // the NN interval of the previous beat, 0 when it gave none
    bool previousNormal_ = false;   // the previous beat was normal with an RR above 0
    static constexpr int referenceCount = 5;
    std::array<double, referenceCount> recentCandidates_ {};  // the last NN candidates, a ring
    int candidateCount_ = 0;
    double lastCandidateTime_ = 0.0;
};

} // namespace zazudi::analysis
