// Beat detection over a day: the wavelet scales, the band-passed signal and the whole detector
// (transform, marks, delineation, measurement, beat file) over a 3-channel, 250 Hz recording.
// ZAZUDI_DAY_CARD names a card image (a folder holding ZAZUDI.ECG, e.g. the shared MIT-BIH
// records joined by wfdb2card.py --concat); without it a day of synthetic ECG is generated into a
// temporary folder. Each benchmark reports the seconds it would take for 24 hours of recording.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "beats/FileMode.h"
#include "beats/TECGWaveletTransform.h"
#include "beats/TRawFileBeatList.h"
#include "beats/TWaveletQRSDetector.h"
#include "signal/TGeneratedSignal.h"
#include "signal/TPacemakerRemovalFilter.h"
#include "signal/TRawFileSignal.h"

using namespace zazudi;
namespace fs = std::filesystem;

namespace {

constexpr int kChannels = 3;
constexpr int kRate = 250;
constexpr int kCardHeader = 5632;
constexpr int kFileHeader = 4096;
using RawSignal = signal::TRawFileSignal<signed char>;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "zazudi-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const TempFolder& workFolder() {
    static const TempFolder folder;
    return folder;
}

// Beats of varying rate with a QRS, a T wave, noise and baseline wander, each channel its own
// projection of them.
void generateDay(const fs::path& file) {
    RawSignal signal(file, kChannels, kRate, kFileHeader, RawSignal::kCreate);
    std::mt19937 random(20240613);
    std::normal_distribution<double> noise(0.0, 1.5);
    std::uniform_real_distribution<double> interval(0.6, 1.1);
    constexpr int kFrames = kRate * 86400;
    constexpr double kGains[kChannels] = {1.0, 0.6, -0.7};
    constexpr int kPiece = 64 * 4096;
    std::vector<signed char> frames(static_cast<std::size_t>(kPiece) * kChannels);
    double nextBeat = 0.5 * kRate;
    double lastBeat = -1000.0;
    for (int start = 0; start < kFrames; start += kPiece) {
        const int count = std::min(kPiece, kFrames - start);
        for (int i = 0; i < count; ++i) {
            const int t = start + i;
            if (t >= nextBeat) {
                lastBeat = nextBeat;
                nextBeat += interval(random) * kRate;
            }
            const double d = t - lastBeat;
            const double qrs = 55.0 * std::exp(-(d - 10) * (d - 10) / 18.0) - 12.0 * std::exp(-(d - 17) * (d - 17) / 8.0);
            const double wave = 12.0 * std::exp(-(d - 75) * (d - 75) / 300.0);
            const double wander = 15.0 * std::sin(2.0 * M_PI * t / 2700.0);
            for (int c = 0; c < kChannels; ++c) {
                const double value = kGains[c] * (qrs + wave) + wander + noise(random);
                frames[static_cast<std::size_t>(i) * kChannels + c] = static_cast<signed char>(std::lround(value));
            }
        }
        signal.appendInterleaved(frames.data(), count * kChannels);
    }
}

// The day as the processing sees it: the recording, cleared of pacemaker marks as for a
// recorder of version 3.
class Day {
public:
    Day() {
        if (const char* card = std::getenv("ZAZUDI_DAY_CARD"); card && *card) {
            fs::path file = card;
            if (fs::is_directory(file)) file /= "ZAZUDI.ECG";
            recording_ = std::make_unique<RawSignal>(file, kChannels, kRate, kCardHeader, RawSignal::kOpenExisting);
        } else {
            const fs::path file = workFolder().path() / "day.ecg";
            if (!fs::exists(file)) generateDay(file);
            recording_ = std::make_unique<RawSignal>(file, kChannels, kRate, kFileHeader, RawSignal::kOpenExisting);
        }
        working_ = std::make_unique<signal::TGeneratedSignal<signed char, signed char>>(recording_.get(), &removal_);
    }
    signal::TSignal* signal() const { return working_.get(); }
    double hours() const { return working_->getDuration() / 3600.0; }

private:
    std::unique_ptr<RawSignal> recording_;
    signal::TPacemakerRemovalFilter<signed char, signed char> removal_{-128};
    std::unique_ptr<signal::TSignal> working_;
};

void reportDay(benchmark::State& state, const Day& day, double seconds) {
    state.counters["hours"] = day.hours();
    state.counters["s_per_24h"] = seconds / state.iterations() * 24.0 / day.hours();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Computes every block of the given signals, channel by channel.
void computeAll(const std::vector<signal::TSignal*>& signals) {
    for (signal::TSignal* derived : signals) {
        for (int c = 0; c < derived->getChannelCount(); ++c) {
            for (int b = 0; b < derived->getBlockCount(); ++b) {
                benchmark::DoNotOptimize(derived->lockBlock(c, b));
                derived->unlockBlock(c, b);
            }
        }
    }
}

// Computes every block of the transform's signals that `pick` chooses.
template <typename Pick>
void computeTransform(benchmark::State& state, Pick pick) {
    const Day day;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        beats::TECGWaveletTransform transform(day.signal());
        computeAll(pick(transform));
        seconds += secondsSince(start);
    }
    reportDay(state, day, seconds);
}

void BM_WaveletScalesDay(benchmark::State& state) {
    computeTransform(state, [](beats::TECGWaveletTransform& transform) {
        return std::vector<signal::TSignal*>{transform.getScale(1), transform.getScale(2), transform.getScale(3)};
    });
}

void BM_BandPassDay(benchmark::State& state) {
    computeTransform(state, [](beats::TECGWaveletTransform& transform) {
        return std::vector<signal::TSignal*>{transform.getSignal()};
    });
}

void BM_DetectionDay(benchmark::State& state) {
    const Day day;
    double seconds = 0.0;
    int beats = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        beats::TECGWaveletTransform transform(day.signal());
        beats::TWaveletQRSDetector detector(&transform);
        beats::TRawFileBeatList list(day.signal(), workFolder().path() / "day.beats", beats::CreateNew);
        detector.setBeatList(&list);
        detector.begin(day.signal(), 0.0, 0.0, -1);
        while (detector.getCurrentTime() < day.signal()->getDuration()) detector.processNextBlock();
        detector.finish();
        beats = list.getCount();
        seconds += secondsSince(start);
    }
    reportDay(state, day, seconds);
    state.counters["beats"] = beats;
}

} // namespace

BENCHMARK(BM_WaveletScalesDay)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_BandPassDay)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_DetectionDay)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
