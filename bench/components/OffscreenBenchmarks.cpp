/*
 * Runs the selected benchmarks under a Qt application, with preparation kept outside the timing.
 */
#include "OffscreenBenchmarks.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

namespace zazudi::bench {

int runOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& prepare) {
    // An empty value counts as unset; this must precede QApplication, which picks its platform
    // when constructed.
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); !platform || !*platform) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (prepare) prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace zazudi::bench
