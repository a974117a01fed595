#include "DayBenchmark.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace zazudi::bench {

tools::ProcessedStudy& processedDay() {
    static tools::ScratchFolder work;
    static tools::ProcessedStudy study(tools::dayCard(work.path()));
    return study;
}

} // namespace zazudi::bench

int main(int argc, char* argv[]) {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); !platform || !*platform)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    zazudi::bench::processedDay();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
