#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "signal/TPacemakerRemovalFilter.h"
#include "signal/TRawFileSignal.h"

// The day the beat benchmarks process: ZAZUDI_DAY_CARD names a card image (a folder holding
// ZAZUDI.ECG, e.g. the shared MIT-BIH records joined by wfdb2card.py --concat); without it a day of
// synthetic ECG is generated once into the benchmarks' temporary folder.
namespace zazudi::bench {

// A fresh folder below $TMPDIR, removed with its content at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The one temporary folder of the benchmark program.
const TempFolder& workFolder();

// The day as the processing sees it: the recording, cleared of pacemaker marks as for a recorder
// of version 3.
class Day {
public:
    Day();
    signal::TSignal* signal() const { return working_.get(); }
    signal::TSignal* recording() const { return recording_.get(); }
    double hours() const { return working_->getDuration() / 3600.0; }

private:
    using RawSignal = signal::TRawFileSignal<signed char>;

    std::unique_ptr<RawSignal> recording_;
    signal::TPacemakerRemovalFilter<signed char, signed char> removal_{-128};
    std::unique_ptr<signal::TSignal> working_;
};

// The counters of a run over a recording of the given hours: hours and s_per_24h.
void reportDay(benchmark::State& state, double hours, double seconds);

double secondsSince(std::chrono::steady_clock::time_point start);

} // namespace zazudi::bench
