// The HRV view over a processed day (DayBenchmark.h) with its results computed once: the Lorenz plot
// of the day's NN intervals (about 100,000 points) repainted through the view's own adapter, the
// refresh of the whole view after a results update (the two NN histograms recounted, both tables
// refilled, the fifteen charts repainted) and the view handed the study, shown and drawn.
#include <QAbstractButton>
#include <QApplication>
#include <benchmark/benchmark.h>

#include "DayBenchmark.h"
#include "OffscreenBenchmarks.h"
#include "components/TPlotGraphic.h"
#include "study/TZazudiStudy.h"
#include "views/TFrameHRV.h"

namespace {

using namespace zazudi;
using bench::analysedDay;

// The size the view has in a maximised study window, on the page that shows the Lorenz plot.
void showStudy(views::TFrameHRV& frame, study::TZazudiStudy& study) {
    frame.resize(1500, 850);
    frame.setStudy(&study);
    frame.show();
    frame.btGraphicsTime()->click();
    QApplication::processEvents();
    frame.repaint();
}

void BM_HrvLorenzRepaint(benchmark::State& state) {
    views::TFrameHRV frame;
    showStudy(frame, analysedDay());
    components::TPlotGraphic& lorenz = *frame.lorenzPlot();
    for (auto _ : state) {
        lorenz.control().updateGraphic();
        lorenz.repaint();
    }
    state.counters["points"] = lorenz.state().values->count();
    frame.setStudy(nullptr);
}
BENCHMARK(BM_HrvLorenzRepaint)->Unit(benchmark::kMillisecond);

void BM_HrvUpdateView(benchmark::State& state) {
    views::TFrameHRV frame;
    showStudy(frame, analysedDay());
    for (auto _ : state) {
        frame.updateView();
        frame.repaint();
    }
    state.counters["hours"] = analysedDay().getHourCount();
    frame.setStudy(nullptr);
}
BENCHMARK(BM_HrvUpdateView)->Unit(benchmark::kMillisecond);

void BM_HrvSetStudy(benchmark::State& state) {
    views::TFrameHRV frame;
    for (auto _ : state) {
        showStudy(frame, analysedDay());
        state.PauseTiming();
        frame.setStudy(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HrvSetStudy)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char* argv[]) {
    return zazudi::bench::runOffscreenBenchmarks(argc, argv, [] { analysedDay(); });
}
