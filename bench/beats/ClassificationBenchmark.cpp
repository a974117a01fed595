// Classifying a day of beats: the clustering classifier over every beat of a 3-channel, 250 Hz
// recording, fed as processing feeds it (offline, four groups), then the group merge, the classes
// and the labelling. BM_ClassifyGeneratedDay generates the beats with their measures; its argument
// is the share of artefact beats in percent: beats of random polarity pattern, shape and rhythm,
// which found clusters of their own and make the cluster search and the merge grow.
// BM_ClassifyDetectedDay classifies the beats the detector finds in the day of BenchDay.h (real
// with ZAZUDI_DAY_CARD), detected once before the timing. Recordings and beat files are written
// into the benchmarks' temporary folder. Each benchmark reports the seconds per 24 hours.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchDay.h"
#include "beats/BasicTypeLabels.h"
#include "beats/FileMode.h"
#include "beats/IBeatClassificatorObserver.h"
#include "beats/TBeat.h"
#include "beats/TBeatClusterizer.h"
#include "beats/TECGWaveletTransform.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TRawFileBeatList.h"
#include "beats/TWaveletQRSDetector.h"
#include "signal/TRawFileSignal.h"

using namespace zazudi;
namespace fs = std::filesystem;

namespace {

constexpr int kChannels = 3;
constexpr int kRate = 250;
constexpr int kFrames = kRate * 86400;
using RawSignal = signal::TRawFileSignal<signed char>;

enum class Kind { normal, supraventricular, ventricular, artefact };

struct GeneratedBeat {
    double timeS;
    Kind kind;
    std::array<double, kChannels> amplitude;  // of the main QRS deflection, sample units
    double widthS;                            // Gaussian width of the QRS
    double qrsDurationS;                      // the measure 13 given to the beat; 0: none
};

// Deterministic beats: a sinus rhythm around 75 per minute with ventricular premature beats
// (early, wide, of another axis, then a compensatory pause), supraventricular premature beats
// (early, normal shape) and artefacts at random intervals.
std::vector<GeneratedBeat> generateBeats(int artefactPercent) {
    std::mt19937 random(20240611u + static_cast<unsigned>(artefactPercent));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<GeneratedBeat> beats;
    Kind previous = Kind::normal;
    double t = 0.0;
    while (true) {
        const double draw = unit(random) * 100.0;
        GeneratedBeat beat{0.0, Kind::normal, {60.0, -35.0, 95.0}, 0.012, 0.084};
        double rrS = 0.8 * (1.0 + 0.06 * (unit(random) - 0.5)) + 0.05 * std::sin(t / 600.0);
        if (draw < artefactPercent) {
            beat.kind = Kind::artefact;
            for (double& a : beat.amplitude) a = std::round(unit(random) * 4.0 - 2.0) * 30.0 * unit(random);
            beat.widthS = 0.005 + 0.04 * unit(random);
            beat.qrsDurationS = unit(random) < 0.3 ? 0.0 : 0.04 + 0.2 * unit(random);
            rrS = 0.25 + 1.2 * unit(random);
        } else if (draw < artefactPercent + 6.0) {
            beat = {0.0, Kind::ventricular, {-70.0, 65.0, -100.0}, 0.035, 0.15};
            rrS = 0.5;
        } else if (draw < artefactPercent + 8.0) {
            beat.kind = Kind::supraventricular;
            rrS = 0.55;
        } else if (previous == Kind::ventricular) {
            rrS = 1.1;
        }
        t += rrS;
        if (t > kFrames / static_cast<double>(kRate) - 1.0) return beats;
        beat.timeS = t;
        beats.push_back(beat);
        previous = beat.kind;
    }
}

double sampleOf(const GeneratedBeat& beat, int channel, double t) {
    const double d = t - beat.timeS;
    const double w = beat.widthS;
    const double qrs = beat.amplitude[channel] * std::exp(-0.5 * d * d / (w * w));
    if (beat.kind == Kind::artefact) return qrs * std::cos(d * 90.0);
    const double tWave = 0.25 * std::abs(beat.amplitude[channel]) * std::exp(-0.5 * (d - 0.3) * (d - 0.3) / 0.0016);
    return qrs + (beat.kind == Kind::ventricular ? -tWave : tWave);
}

class GeneratedDay {
public:
    explicit GeneratedDay(int artefactPercent)
        : beats_(generateBeats(artefactPercent)), name_("generated" + std::to_string(artefactPercent)) {
        const fs::path folder = bench::workFolder().path();
        signal_ = std::make_unique<RawSignal>(folder / (name_ + ".ecg"), kChannels, kRate, 4096, RawSignal::kCreate);
        writeSamples();
        beatList_ = std::make_unique<beats::TRawFileBeatList>(signal_.get(), folder / (name_ + ".beats"), beats::CreateNew);
        writeBeats();
        transform_ = std::make_unique<beats::TECGWaveletTransform>(signal_.get());
    }

    signal::TSignal* signal() const { return signal_.get(); }
    beats::TBeatList* beatList() const { return beatList_.get(); }
    beats::TWaveletTransform* transform() const { return transform_.get(); }
    double hours() const { return signal_->getDuration() / 3600.0; }

private:
    void writeSamples() {
        constexpr int kPiece = 64 * 4096;
        constexpr int kReach = kRate * 6 / 10;  // a beat's waves reach 0.6 s to either side
        std::mt19937 random(7u);
        std::uniform_int_distribution<int> noise(-2, 2);
        std::vector<double> values(static_cast<std::size_t>(kPiece) * kChannels);
        std::vector<signed char> frames(values.size());
        std::size_t first = 0;
        for (int start = 0; start < kFrames; start += kPiece) {
            const int count = std::min(kPiece, kFrames - start);
            for (double& v : values) v = noise(random);
            while (first < beats_.size() && beats_[first].timeS * kRate + kReach < start) ++first;
            for (std::size_t b = first; b < beats_.size() && beats_[b].timeS * kRate - kReach < start + count; ++b) {
                const int centre = static_cast<int>(std::lround(beats_[b].timeS * kRate));
                for (int i = std::max(start, centre - kReach); i < std::min(start + count, centre + kReach); ++i) {
                    for (int c = 0; c < kChannels; ++c) {
                        values[static_cast<std::size_t>(i - start) * kChannels + c] +=
                            sampleOf(beats_[b], c, i / static_cast<double>(kRate));
                    }
                }
            }
            for (std::size_t k = 0; k < values.size(); ++k) {
                frames[k] = static_cast<signed char>(std::clamp(std::lround(values[k]), -127L, 127L));
            }
            signal_->appendInterleaved(frames.data(), count * kChannels);
        }
    }

    void writeBeats() {
        std::vector<double> recent;
        for (std::size_t i = 0; i < beats_.size(); ++i) {
            const GeneratedBeat& generated = beats_[i];
            beats::TBeat beat(static_cast<std::int32_t>(i), signal_.get());
            beat.time = generated.timeS - 0.2;
            beat.duration = 0.5;
            if (i > 0) {
                const double rrS = generated.timeS - beats_[i - 1].timeS;
                double averageS = rrS;
                if (!recent.empty()) {
                    averageS = 0.0;
                    for (double r : recent) averageS += r;
                    averageS /= static_cast<double>(recent.size());
                }
                recent.push_back(rrS);
                if (recent.size() > 8) recent.erase(recent.begin());
                beat.setValue(beats::TBeat::RR, rrS);
                beat.setValue(beats::TBeat::AverageRR, averageS);
                beat.setValue(beats::TBeat::HeartRate, 60.0 / averageS);
            }
            for (int c = 0; c < kChannels; ++c) {
                const double a = generated.amplitude[static_cast<std::size_t>(c)];
                beat.setMeasure(c, beats::TBeat::Fiducial, generated.timeS);
                beat.setMeasure(c, beats::TBeat::QrsPolarity, std::abs(a) < 10.0 ? 0.0 : (a > 0.0 ? 1.0 : -1.0));
                if (generated.qrsDurationS > 0.0) beat.setMeasure(c, beats::TBeat::QrsDuration, generated.qrsDurationS);
            }
            beatList_->addBeat(beat);
        }
        beatList_->flush();
    }

    std::vector<GeneratedBeat> beats_;
    std::string name_;
    std::unique_ptr<RawSignal> signal_;
    std::unique_ptr<beats::TRawFileBeatList> beatList_;
    std::unique_ptr<beats::TECGWaveletTransform> transform_;
};

// The day of BenchDay.h with the beats the detector finds in it, as processing leaves them in the
// study's beat file.
class DetectedDay {
public:
    DetectedDay() {
        beatList_ = std::make_unique<beats::TRawFileBeatList>(day_.recording(), bench::workFolder().path() / "detected.beats",
                                                              beats::CreateNew);
        transform_ = std::make_unique<beats::TECGWaveletTransform>(day_.signal());
        beats::TWaveletQRSDetector detector(transform_.get());
        detector.setBeatList(beatList_.get());
        detector.begin(day_.signal(), 0.0, 0.0, -1);
        while (detector.getCurrentTime() < day_.signal()->getDuration()) detector.processNextBlock();
        detector.finish();
    }

    signal::TSignal* signal() const { return day_.signal(); }
    beats::TBeatList* beatList() const { return beatList_.get(); }
    beats::TWaveletTransform* transform() const { return transform_.get(); }
    double hours() const { return day_.hours(); }

private:
    bench::Day day_;
    std::unique_ptr<beats::TRawFileBeatList> beatList_;
    std::unique_ptr<beats::TECGWaveletTransform> transform_;
};

// Seconds from the start of a run to the last report of each closing phase: its end.
class PhaseClock : public beats::IBeatClassificatorObserver {
public:
    void start() { start_ = std::chrono::steady_clock::now(); }
    void progress(beats::TBeatClassificator*, const char* phase, double) override {
        marks_[phase] = secondsSinceStart();
    }
    double secondsSinceStart() const { return bench::secondsSince(start_); }
    double mark(const std::string& phase) const {
        const auto found = marks_.find(phase);
        return found == marks_.end() ? 0.0 : found->second;
    }
    void clear() { marks_.clear(); }

private:
    std::chrono::steady_clock::time_point start_;
    std::map<std::string, double> marks_;
};

void assignLabels() {
    beats::BasicTypeLabels::shared() = beats::BasicTypeLabels::fromCatalogue();
    beats::TBeatClassification::rrUndeterminedLabel = "RR indeterminado";
    beats::TBeatClassification::rrPrematureLabel = "RR prematuro";
    beats::TBeatClassification::rrCompensatoryLabel = "RR compensatorio";
    beats::TBeatClassification::rrNormalLabel = "RR normal";
}

// Replays the day's beats from its beat file into a new clusterizer and finishes it; reports the
// time of each part per 24 hours.
template <typename DayType>
void classifyDay(benchmark::State& state, const DayType& day) {
    assignLabels();
    PhaseClock clock;
    int classCount = 0;
    double clusteredS = 0.0, mergedS = 0.0, classesS = 0.0, totalS = 0.0;
    for (auto _ : state) {
        beats::TRawFileBeatClassification classification(day.signal(), day.beatList(),
                                                          bench::workFolder().path() / "day.class", beats::CreateNew);
        beats::TBeatClusterizer clusterizer(day.transform(), false);
        clusterizer.setClassification(&classification);
        clusterizer.addObserver(&clock);
        clock.clear();
        clock.start();
        clusterizer.begin(day.beatList(), day.signal(), nullptr);
        beats::TBeat beat;
        const std::int32_t count = day.beatList()->getCount();
        for (std::int32_t i = 0; i < count; ++i) {
            day.beatList()->getBeat(i, beat);
            clusterizer.beatDetected(nullptr, beat);
        }
        clusteredS = clock.secondsSinceStart();
        clusterizer.finish();
        totalS = clock.secondsSinceStart();
        mergedS = clock.mark("merge");
        classesS = clock.mark("classes");
        classCount = classification.getClassCount();
    }
    const double perDay = 24.0 / day.hours();
    bench::reportDay(state, day.hours(), totalS * static_cast<double>(state.iterations()));
    state.counters["beats"] = day.beatList()->getCount();
    state.counters["classes"] = classCount;
    state.counters["cluster_s"] = clusteredS * perDay;
    state.counters["merge_s"] = (mergedS - clusteredS) * perDay;
    state.counters["classes_s"] = (classesS - mergedS) * perDay;
    state.counters["label_s"] = (totalS - classesS) * perDay;
}

void BM_ClassifyGeneratedDay(benchmark::State& state) {
    static std::map<int, std::unique_ptr<GeneratedDay>> days;
    auto& day = days[static_cast<int>(state.range(0))];
    if (!day) day = std::make_unique<GeneratedDay>(static_cast<int>(state.range(0)));
    classifyDay(state, *day);
}

void BM_ClassifyDetectedDay(benchmark::State& state) {
    static const DetectedDay day;
    classifyDay(state, day);
}

} // namespace

BENCHMARK(BM_ClassifyGeneratedDay)->ArgName("artefactPercent")->Arg(2)->Arg(20)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ClassifyDetectedDay)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
