// Beat detection over a day: the wavelet scales, the band-passed signal and the whole detector
// (transform, marks, delineation, measurement, beat file) over a 3-channel, 250 Hz recording, the
// real or synthetic day of BenchDay.h. Each benchmark reports the seconds it would take for 24
// hours of recording.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchDay.h"
#include "beats/FileMode.h"
#include "beats/TECGWaveletTransform.h"
#include "beats/TRawFileBeatList.h"
#include "beats/TWaveletQRSDetector.h"

using namespace zazudi;

namespace {

using bench::Day;
using bench::secondsSince;
using bench::workFolder;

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
    bench::reportDay(state, day.hours(), seconds);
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
    bench::reportDay(state, day.hours(), seconds);
    state.counters["beats"] = beats;
}

} // namespace

BENCHMARK(BM_WaveletScalesDay)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_BandPassDay)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_DetectionDay)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
