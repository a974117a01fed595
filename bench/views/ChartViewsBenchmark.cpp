// The result views (trends and histograms, hourly tables, PR, QT) on a processed day: each view
// handed the study as the study window does, and one results update of the study with the four views
// listening.
// The day is taken through the workstation's road once before any timing (ZAZUDI_DAY_CARD names
// its card, as for the component benchmarks; otherwise the shared records are joined into one)
// and its analyses' results are computed once.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

#include "DayBenchmark.h"
#include "OffscreenBenchmarks.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "views/TFrameGraphics.h"
#include "views/TFramePR.h"
#include "views/TFrameQT.h"
#include "views/TFrameTables.h"

namespace {

using namespace zazudi;

using bench::analysedDay;

// A view of the size it has in a maximised study window, shown and drawn once.
template <typename Frame>
void showStudy(Frame& frame, study::TZazudiStudy& study) {
    frame.resize(1500, 850);
    frame.setStudy(&study);
    frame.show();
    QApplication::processEvents();
    frame.repaint();
}

template <typename Frame>
void BM_SetStudy(benchmark::State& state) {
    study::TZazudiStudy& study = analysedDay();
    for (auto _ : state) {
        Frame frame;
        showStudy(frame, study);
        state.PauseTiming();
        frame.setStudy(nullptr);
        state.ResumeTiming();
    }
    state.counters["hours"] = study.getHourCount();
}
BENCHMARK(BM_SetStudy<views::TFrameGraphics>)->Name("BM_SetStudy/graphics")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SetStudy<views::TFramePR>)->Name("BM_SetStudy/pr")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SetStudy<views::TFrameQT>)->Name("BM_SetStudy/qt")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SetStudy<views::TFrameTables>)->Name("BM_SetStudy/tables")->Unit(benchmark::kMillisecond)->Iterations(10);

// The study's results recomputed (every analysis over the classified beats) and the four views
// recounting and repainting their charts; the same update without views, for the difference.
void BM_ResultsUpdate(benchmark::State& state) {
    study::TZazudiStudy& study = analysedDay();
    const bool withViews = state.range(0) != 0;
    views::TFrameGraphics graphics;
    views::TFramePR pr;
    views::TFrameQT qt;
    views::TFrameTables tables;
    if (withViews) {
        showStudy(graphics, study);
        showStudy(pr, study);
        showStudy(qt, study);
        showStudy(tables, study);
    }
    for (auto _ : state) {
        study.updateResults(nullptr);
        QApplication::processEvents();
    }
    graphics.setStudy(nullptr);
    pr.setStudy(nullptr);
    qt.setStudy(nullptr);
    tables.setStudy(nullptr);
    state.counters["hours"] = study.getHourCount();
}
BENCHMARK(BM_ResultsUpdate)->ArgName("views")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char* argv[]) {
    return zazudi::bench::runOffscreenBenchmarks(argc, argv, [] { analysedDay(); });
}
