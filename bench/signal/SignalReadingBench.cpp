// Reading a day-long recording: every sample of a generated 24-hour, 3-channel, 250 Hz recording
// file through the block cache, one sample at a time and in runs, and through the 382-tap
// baseline-sized convolution. The file is written once, into a temporary folder.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "signal/TConvolutionFilter.h"
#include "signal/TGeneratedSignal.h"
#include "signal/TRawFileSignal.h"

using namespace zazudi::signal;
namespace fs = std::filesystem;

namespace {

// Times three ways of pulling the same samples out of one recording on disk: single calls, runs of
// a chosen length, and runs passed through a convolution. The first benchmark to ask for the
// recording causes it to be written, before its timing loop starts, and the later ones open the
// same file. Each iteration opens its own signal object, so opening is part of the measured time.
// The sums exist to keep the reads from being optimised away, and the sample count of the last
// iteration feeds the throughput figures.
constexpr int kChannels = 3;
constexpr int kRate = 250;
constexpr int kFrames = kRate * 86400;
using RawSignal = TRawFileSignal<signed char>;

// Owns the temporary folder: the constructor creates and fills it, the destructor deletes it. The
// writing signal is local to the constructor, so it is gone before a benchmark opens the file.
class DayRecording {
public:
    DayRecording() {
        std::string pattern = (fs::temp_directory_path() / "zazudi-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why the pattern has to be a
        // writable string.
        if (!::mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        RawSignal signal(file(), kChannels, kRate, 4096, RawSignal::kCreate);
        // A beat-like shape over a slow wander, different on each channel; written in pieces of
        // 64 blocks as a pre-processing run would append them.
        constexpr int kPiece = 64 * 4096;
        std::vector<signed char> frames(static_cast<std::size_t>(kPiece) * kChannels);
        for (int start = 0; start < kFrames; start += kPiece) {
            // The last piece is shorter: 21,600,000 frames make 82 full pieces of 262,144 and one
            // of 104,192.
            const int count = std::min(kPiece, kFrames - start);
            for (int i = 0; i < count; ++i) {
                const int t = start + i;
                // A half sine of 20 samples every 200, which is 75 beats a minute at 250 Hz. Its
                // peak of 90 plus the wander's 20 stays within a signed char. At t = 10 the wander
                // is about 0.5, so channels 0 and 2 store 31 and 91.
                const double beat = (t % 200) < 20 ? 90.0 * std::sin(M_PI * (t % 200) / 20.0) : 0.0;
                const double wander = 20.0 * std::sin(2.0 * M_PI * t / 2500.0);
                for (int c = 0; c < kChannels; ++c) {
                    frames[static_cast<std::size_t>(i) * kChannels + c] =
                        static_cast<signed char>(std::lround((c + 1) * beat / kChannels + wander));
                }
            }
            signal.appendInterleaved(frames.data(), count * kChannels);
        }
    }
    ~DayRecording() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, as a destructor must not
        // throw.
        fs::remove_all(folder_, ignored);
    }
    fs::path file() const { return folder_ / "day.ecg"; }

private:
    fs::path folder_;
};

const DayRecording& dayRecording() {
    static const DayRecording recording;
    return recording;
}

// The baseline filter's shape: a unit impulse at tap 191 minus three 128-sample moving averages
// convolved into one 382-tap kernel.
std::vector<double> baselineTaps() {
    // Convolving lengths add up less one: 128 + 128 - 1 = 255, then 255 + 128 - 1 = 382.
    std::vector<double> box(128, 1.0 / 128), twice(255, 0.0), taps(382, 0.0);
    for (int i = 0; i < 128; ++i) {
        for (int j = 0; j < 128; ++j) twice[i + j] += box[i] * box[j];
    }
    for (int i = 0; i < 255; ++i) {
        for (int j = 0; j < 128; ++j) taps[i + j] -= twice[i] * box[j];
    }
    // The averages sum to -1 over the taps, so this impulse brings the total to 0 and a constant
    // offset is filtered out.
    taps[191] += 1.0;
    return taps;
}

void reportSamples(benchmark::State& state, std::int64_t samplesPerIteration) {
    state.SetItemsProcessed(state.iterations() * samplesPerIteration);
    state.SetBytesProcessed(state.iterations() * samplesPerIteration);
}

void BM_GetSample(benchmark::State& state) {
    const fs::path file = dayRecording().file();
    std::int64_t samples = 0;
    for (auto _ : state) {
        RawSignal signal(file, kChannels, kRate, 4096, RawSignal::kOpenExisting);
        // 64.8 million samples of up to 110 could pass the range of a 32-bit int.
        long long sum = 0;
        const int count = signal.getBlockCount() * signal.getBlockSize();
        for (int c = 0; c < kChannels; ++c) {
            for (int i = 0; i < count; ++i) sum += signal.getSample(c, i);
        }
        benchmark::DoNotOptimize(sum);
        samples = static_cast<std::int64_t>(count) * kChannels;
    }
    reportSamples(state, samples);
}

void BM_GetSamples(benchmark::State& state) {
    const fs::path file = dayRecording().file();
    const int run = static_cast<int>(state.range(0));
    std::vector<double> buffer(static_cast<std::size_t>(run));
    std::int64_t samples = 0;
    for (auto _ : state) {
        RawSignal signal(file, kChannels, kRate, 4096, RawSignal::kOpenExisting);
        double sum = 0.0;
        const int count = signal.getBlockCount() * signal.getBlockSize();
        for (int c = 0; c < kChannels; ++c) {
            for (int start = 0; start < count; start += run) {
                signal.getSamples(c, start, run, buffer.data());
                sum += buffer[0];
            }
        }
        benchmark::DoNotOptimize(sum);
        samples = static_cast<std::int64_t>(count) * kChannels;
    }
    reportSamples(state, samples);
}

void BM_Convolution382(benchmark::State& state) {
    const fs::path file = dayRecording().file();
    const std::vector<double> taps = baselineTaps();
    const TConvolutionFilter<signed char, signed char> filter(taps.data(), static_cast<int>(taps.size()));
    std::vector<double> buffer(4096);
    std::int64_t samples = 0;
    for (auto _ : state) {
        RawSignal signal(file, kChannels, kRate, 4096, RawSignal::kOpenExisting);
        // Built on pointers to the signal and the filter, so both are declared before it and
        // outlive it.
        TGeneratedSignal<signed char, signed char> baseline(&signal, &filter);
        double sum = 0.0;
        const int count = baseline.getBlockCount() * baseline.getBlockSize();
        for (int c = 0; c < kChannels; ++c) {
            for (int start = 0; start < count; start += 4096) {
                baseline.getSamples(c, start, 4096, buffer.data());
                sum += buffer[100];
            }
        }
        benchmark::DoNotOptimize(sum);
        samples = static_cast<std::int64_t>(count) * kChannels;
    }
    reportSamples(state, samples);
}

} // namespace

BENCHMARK(BM_GetSample)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetSamples)->Arg(250)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Convolution382)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
