// The analyses over a 24-hour study of 100,000 beats: the whole results update as the study runs it
// (every beat read from the beat file), and the analyses alone over beats already read.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/AnalysisNames.h"
#include "analysis/NnHistogram.h"
#include "analysis/TAbnormalBeatAnalysis.h"
#include "analysis/TArrhythmiaAnalysis.h"
#include "analysis/TBigeminyAnalysis.h"
#include "analysis/THRVAnalysis.h"
#include "analysis/THeartRateAnalysis.h"
#include "analysis/TPRAnalysis.h"
#include "analysis/TPauseAnalysis.h"
#include "analysis/TQTAnalysis.h"
#include "analysis/TSTAnalysis.h"
#include "analysis/TTrigeminyAnalysis.h"
#include "analysis/TZazudiAnalyzer.h"
#include "beats/BasicTypeLabels.h"
#include "beats/FileMode.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TRawFileBeatList.h"
#include "signal/TRawFileSignal.h"

using namespace zazudi;
using namespace zazudi::analysis;

namespace {

constexpr int kBeats = 100000;
constexpr int kHours = 24;

// A day of beats in a study folder of its own: the heart rate drifts between night and day, with
// ventricular and supraventricular ectopics, some bigeminy and trigeminy stretches and pauses.
class DayStudy {
public:
    DayStudy() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zazudi-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        beats::BasicTypeLabels labels;
        const char* names[] = {"N", "V", "F", "S", "P", "U"};
        for (int code = 0; code < beats::BasicTypeLabels::typeCount; ++code) labels.assign(code, names[code]);
        beats::BasicTypeLabels::shared() = labels;
        signal_ = std::make_unique<signal::TRawFileSignal<signed char>>(folder_ / "day.ecg", 3, 250, 4096,
                                                                          signal::TRawFileSignal<signed char>::kCreate);
        beatList_ = std::make_unique<beats::TRawFileBeatList>(signal_.get(), folder_ / "day.beats", beats::CreateNew);
        classification_ = std::make_unique<beats::TRawFileBeatClassification>(signal_.get(), beatList_.get(),
                                                                              folder_ / "day.class", beats::CreateNew);
        fill();
    }
    ~DayStudy() {
        classification_.reset();
        beatList_.reset();
        signal_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    beats::TBeatClassification& classification() { return *classification_; }
    const std::vector<beats::TBeat>& beats() const { return beats_; }

private:
    void fill() {
        std::mt19937 random(20240311);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<std::vector<std::int32_t>> members(4);
        for (int code = 0; code < 4; ++code) classification_->createClass(code + 1)->setLabel(code);
        double t = 1.0;
        int pattern = 0;  // beats left in a bigeminy or trigeminy stretch
        for (int i = 0; i < kBeats; ++i) {
            const double hour = t / 3600.0;
            const double baseRr = (hour < 7.0 ? 1.0 : 0.8) + 0.08 * (unit(random) - 0.5);
            double rr = baseRr;
            int type = 0;
            if (pattern > 0) {
                type = pattern % 2 == 0 ? 1 : 0;
                --pattern;
            } else if (const double draw = unit(random); draw < 0.01) {
                type = 1;
            } else if (draw < 0.015) {
                type = 3;
            } else if (draw < 0.0155) {
                pattern = 12;
            } else if (draw < 0.0157) {
                rr = 2.5;
            }
            if (type == 1 || type == 3) rr *= 0.7;
            t += rr;
            beats::TBeat beat(i, signal_.get());
            beat.time = t;
            beat.duration = 0.1;
            beat.classId = type + 1;
            beat.setValue(beats::TBeat::RR, rr);
            beat.setValue(beats::TBeat::AverageRR, baseRr);
            beat.setValue(beats::TBeat::HeartRate, 60.0 / baseRr);
            for (int c = 0; c < 3; ++c) {
                beat.setMeasure(c, beats::TBeat::Fiducial, t + 0.04);
                beat.setMeasure(c, beats::TBeat::StLevel, static_cast<int>(8.0 * unit(random)) - 4);
                beat.setMeasure(c, beats::TBeat::PrInterval, 0.16);
                beat.setMeasure(c, beats::TBeat::QtInterval, 0.4 * std::sqrt(baseRr));
            }
            beatList_->addBeat(beat);
            beats_.push_back(beat);
            members[static_cast<std::size_t>(type)].push_back(i);
        }
        for (int code = 0; code < 4; ++code)
            classification_->getClass(code + 1)->setBeatIds(members[static_cast<std::size_t>(code)]);
    }

    std::filesystem::path folder_;
    std::unique_ptr<signal::TSignal> signal_;
    std::unique_ptr<beats::TBeatList> beatList_;
    std::unique_ptr<beats::TBeatClassification> classification_;
    std::vector<beats::TBeat> beats_;
};

DayStudy& day() {
    static DayStudy study;
    return study;
}

struct RhythmAnalyses {
    RhythmAnalyses() {
        for (TZazudiAnalysis* analysis : all) analysis->setHourCount(kHours);
    }
    THeartRateAnalysis heartRate;
    TAbnormalBeatAnalysis pvc {1};
    TAbnormalBeatAnalysis psvc {3};
    TBigeminyAnalysis bigeminy;
    TTrigeminyAnalysis trigeminy;
    TPauseAnalysis pause {2.0};
    TArrhythmiaAnalysis arrhythmia {60, 120};
    // In the order of their names, as the study adds them.
    std::vector<TZazudiAnalysis*> all = {&arrhythmia, &bigeminy, &heartRate, &pause, &psvc, &pvc, &trigeminy};
    static constexpr const char* names[] = {analysisNames::arrhythmia, analysisNames::bigeminy,
                                            analysisNames::heartRate,  analysisNames::pause,
                                            analysisNames::psvc,       analysisNames::pvc,
                                            analysisNames::trigeminy};
};

// The results update as the study runs it: every beat read from the beat file.
void BM_ResultsUpdateFromTheBeatFile(benchmark::State& state) {
    DayStudy& study = day();
    RhythmAnalyses analyses;
    for (auto _ : state) {
        TZazudiAnalyzer analyzer;
        for (TZazudiAnalysis* analysis : analyses.all) analyzer.addAnalysis(analysis);
        analyzer.analyze(study.classification());
    }
    state.SetItemsProcessed(state.iterations() * kBeats);
}
BENCHMARK(BM_ResultsUpdateFromTheBeatFile)->Unit(benchmark::kMillisecond);

// The analyses alone over beats already read: one of them (by its place in the name order), or
// all of them (argument -1).
void BM_AnalysesOverReadBeats(benchmark::State& state) {
    DayStudy& study = day();
    RhythmAnalyses analyses;
    TZazudiAnalyzer analyzer;
    const auto which = state.range(0);
    for (std::size_t i = 0; i < analyses.all.size(); ++i)
        if (which < 0 || static_cast<std::size_t>(which) == i) analyzer.addAnalysis(analyses.all[i]);
    for (auto _ : state) {
        analyzer.beginAnalyses(study.classification());
        for (const beats::TBeat& beat : study.beats()) analyzer.analyzeBeat(beat);
        analyzer.endAnalyses();
    }
    state.SetItemsProcessed(state.iterations() * kBeats);
    if (which >= 0) state.SetLabel(RhythmAnalyses::names[which]);
}
BENCHMARK(BM_AnalysesOverReadBeats)->DenseRange(-1, 6)->Unit(benchmark::kMillisecond);

// The heart-rate-variability analysis over the day, with the default periods of a recording that
// starts at 14:00.
struct HrvRun {
    HrvRun() {
        hrv.setHourCount(kHours);
        analyzer.addAnalysis(&hrv);
    }
    // Everything of a run but its end.
    void pass(DayStudy& study) {
        analyzer.beginAnalyses(study.classification());
        for (const beats::TBeat& beat : study.beats()) analyzer.analyzeBeat(beat);
    }
    THRVAnalysis hrv {79200.0, 14400.0, 36000.0, 57600.0};
    TZazudiAnalyzer analyzer;
};

// The whole run over beats already read.
void BM_HrvAnalysisOverReadBeats(benchmark::State& state) {
    DayStudy& study = day();
    HrvRun run;
    for (auto _ : state) {
        run.pass(study);
        run.analyzer.endAnalyses();
    }
    state.SetItemsProcessed(state.iterations() * kBeats);
}
BENCHMARK(BM_HrvAnalysisOverReadBeats)->Unit(benchmark::kMillisecond);

// The end of the run alone (time domain, the triangle fit, 315 spectra), and within it the
// triangle fit of TINN over the day's NN histogram.
void BM_HrvEndOfRun(benchmark::State& state) {
    DayStudy& study = day();
    HrvRun run;
    for (auto _ : state) {
        state.PauseTiming();
        run.pass(study);
        state.ResumeTiming();
        run.analyzer.endAnalyses();
    }
}
BENCHMARK(BM_HrvEndOfRun)->Unit(benchmark::kMillisecond);

void BM_HrvTinn(benchmark::State& state) {
    HrvRun run;
    run.pass(day());
    const NnHistogram histogram(*run.hrv.findResult<TTrend>("NN_TREND"));
    for (auto _ : state) benchmark::DoNotOptimize(histogram.tinn());
    state.SetLabel("mode bin " + std::to_string(histogram.modeBin()));
}
BENCHMARK(BM_HrvTinn)->Unit(benchmark::kMicrosecond);

// Every analysis of a study, in the order of their names, from the beat file.
void BM_AllAnalysesFromTheBeatFile(benchmark::State& state) {
    DayStudy& study = day();
    RhythmAnalyses rhythm;
    TSTAnalysis st(1.0, 1.0);
    TPRAnalysis pr;
    TQTAnalysis qt;
    THRVAnalysis hrv(79200.0, 14400.0, 36000.0, 57600.0);
    std::vector<TZazudiAnalysis*> all = {&rhythm.arrhythmia, &rhythm.bigeminy, &rhythm.heartRate, &hrv,
                                         &rhythm.pause,      &pr,              &rhythm.psvc,      &rhythm.pvc,
                                         &qt,                &st,              &rhythm.trigeminy};
    for (TZazudiAnalysis* analysis : all) analysis->setHourCount(kHours);
    for (auto _ : state) {
        TZazudiAnalyzer analyzer;
        for (TZazudiAnalysis* analysis : all) analyzer.addAnalysis(analysis);
        analyzer.analyze(study.classification());
    }
    state.SetItemsProcessed(state.iterations() * kBeats);
}
BENCHMARK(BM_AllAnalysesFromTheBeatFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
