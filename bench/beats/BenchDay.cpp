/*
 * Supplies the recording that the beat benchmarks process and the scratch folder they write to. A
 * Day opens either the card named in the environment or a synthetic day, written on first need
 * into the work folder and reopened by later Days of the same run. Both roads end in one working
 * signal, which reads the raw recording through the pacemaker filter. Benchmarks time themselves
 * with secondsSince and hand the total to reportDay.
 */
#include "BenchDay.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "signal/TGeneratedSignal.h"

namespace zazudi::bench {

namespace fs = std::filesystem;

namespace {

constexpr int kChannels = 3;
constexpr int kRate = 250;
constexpr int kCardHeader = 5632;
constexpr int kFileHeader = 4096;
using RawSignal = signal::TRawFileSignal<signed char>;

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
    // Far enough back that both waves vanish until the first beat, at frame 125.
    double lastBeat = -1000.0;
    // The generator and both beat positions carry over between pieces, so a beat may straddle a
    // boundary. The 21,600,000 frames make 82 full pieces and a last one of 104,192.
    for (int start = 0; start < kFrames; start += kPiece) {
        const int count = std::min(kPiece, kFrames - start);
        for (int i = 0; i < count; ++i) {
            const int t = start + i;
            if (t >= nextBeat) {
                lastBeat = nextBeat;
                nextBeat += interval(random) * kRate;
            }
            // Only the latest beat is summed: beats lie at least 150 frames apart, and the T wave,
            // centred at 75, has died out by then.
            const double d = t - lastBeat;
            const double qrs = 55.0 * std::exp(-(d - 10) * (d - 10) / 18.0) - 12.0 * std::exp(-(d - 17) * (d - 17) / 8.0);
            const double wave = 12.0 * std::exp(-(d - 75) * (d - 75) / 300.0);
            const double wander = 15.0 * std::sin(2.0 * M_PI * t / 2700.0);
            for (int c = 0; c < kChannels; ++c) {
                const double value = kGains[c] * (qrs + wave) + wander + noise(random);
                // No clamp: the peak, about 55 + 15 plus noise, fits a signed char. Larger gains
                // would need one.
                frames[static_cast<std::size_t>(i) * kChannels + c] = static_cast<signed char>(std::lround(value));
            }
        }
        signal.appendInterleaved(frames.data(), count * kChannels);
    }
}

} // namespace

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "zazudi-bench-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern then holds the real folder name.
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

const TempFolder& workFolder() {
    static const TempFolder folder;
    return folder;
}

Day::Day() {
    if (const char* card = std::getenv("ZAZUDI_DAY_CARD"); card && *card) {
        fs::path file = card;
        if (fs::is_directory(file)) file /= "ZAZUDI.ECG";
        recording_ = std::make_unique<RawSignal>(file, kChannels, kRate, kCardHeader, RawSignal::kOpenExisting);
    } else {
        const fs::path file = workFolder().path() / "day.ecg";
        if (!fs::exists(file)) generateDay(file);
        recording_ = std::make_unique<RawSignal>(file, kChannels, kRate, kFileHeader, RawSignal::kOpenExisting);
    }
    // Takes plain pointers to two other members; working_ is declared last, so it is destroyed
    // before them.
    working_ = std::make_unique<signal::TGeneratedSignal<signed char, signed char>>(recording_.get(), &removal_);
}

void reportDay(benchmark::State& state, double hours, double seconds) {
    state.counters["hours"] = hours;
    // seconds is the total over all iterations: 60 s in 2 iterations over 12 hours gives 60 s per
    // 24 h.
    state.counters["s_per_24h"] = seconds / static_cast<double>(state.iterations()) * 24.0 / hours;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace zazudi::bench
