// Archiving one 24-hour study: three channels at 250 samples per second, about 65 MB of samples,
// deflated into a study archive as the study organizer does before the user deletes the study.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "database/StudyArchive.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"

using namespace zazudi::database;

namespace {

constexpr int kChannels = 3;
constexpr int kRateHz = 250;
constexpr int kSeconds = 24 * 3600;

// A recording file of a day: a beat-like wave every 0.8 s with baseline drift and noise, so that
// deflate meets what it meets on real recordings rather than a constant.
class DayRecording {
public:
    DayRecording() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zazudi-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        std::minstd_rand noise(7);
        std::vector<char> day(static_cast<std::size_t>(kChannels) * kRateHz * kSeconds + 4096, '\0');
        std::size_t at = 4096;
        for (long long i = 0; i < static_cast<long long>(kRateHz) * kSeconds; ++i) {
            const double t = static_cast<double>(i) / kRateHz;
            const double phase = std::fmod(t, 0.8);
            const double beat = 60.0 * std::exp(-std::pow((phase - 0.3) / 0.012, 2.0)) +
                                12.0 * std::exp(-std::pow((phase - 0.55) / 0.05, 2.0));
            const double drift = 8.0 * std::sin(2.0 * std::numbers::pi * 0.2 * t);
            for (int c = 0; c < kChannels; ++c) {
                const double value = beat * (1.0 - 0.3 * c) + drift + static_cast<double>(noise() % 5) - 2.0;
                day[at++] = static_cast<char>(static_cast<signed char>(std::lround(value)));
            }
        }
        zazudi::platform::replaceFileAtomically(recording(), std::string_view(day.data(), day.size()));
    }
    ~DayRecording() { std::filesystem::remove_all(folder_); }

    std::filesystem::path recording() const { return folder_ / "00000001.ecg"; }
    std::filesystem::path archive() const { return folder_ / "archivo.zip"; }

private:
    std::filesystem::path folder_;
};

void ArchiveDayStudy(benchmark::State& state) {
    static const DayRecording day;
    const std::vector<ArchiveEntry> entries = {{"00000001.ecg", day.recording()}};
    double lastFraction = 0.0;
    for (auto _ : state) {
        writeStudyArchive(day.archive(), entries, {1}, [&lastFraction](double done) {
            lastFraction = done;
            return true;
        });
    }
    const double bytes = static_cast<double>(std::filesystem::file_size(day.recording()));
    state.counters["MB"] = bytes / 1e6;
    state.counters["ratio"] = static_cast<double>(std::filesystem::file_size(day.archive())) / bytes;
    state.counters["progress"] = lastFraction;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * static_cast<std::int64_t>(bytes)));
}

} // namespace

BENCHMARK(ArchiveDayStudy)->Unit(benchmark::kSecond)->Iterations(2);
