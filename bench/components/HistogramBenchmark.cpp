// The RR histogram of a processed day (the day of the strip benchmark): counting every beat's RR
// interval into the 199 bins of 0 to 2 s again, as the trend and histogram view does when the
// study's results change, and drawing the counted chart.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "DayRrIntervals.h"
#include "ProcessedDay.h"
#include "components/HistogramControl.h"
#include "components/HistogramRenderer.h"

namespace {

using namespace zazudi;

const tools::DayRrIntervals& dayRr() {
    static tools::ScratchFolder work;
    static tools::ProcessedStudy study(tools::dayCard(work.path()));
    static const tools::DayRrIntervals values(study.study());
    return values;
}

components::HistogramControl rrHistogram() {
    components::HistogramControl control({});
    control.setMaxValue(2.0);
    control.setBinSize(0.01);
    control.setColor(0x808000);
    control.setValues(&dayRr());
    return control;
}

void BM_HistogramRecount(benchmark::State& state) {
    components::HistogramControl control = rrHistogram();
    for (auto _ : state) {
        control.recalculate();
        benchmark::DoNotOptimize(control.state().bins.data());
    }
    state.counters["values"] = dayRr().count();
}
BENCHMARK(BM_HistogramRecount)->Unit(benchmark::kMillisecond);

void BM_HistogramDraw(benchmark::State& state) {
    const components::HistogramControl control = rrHistogram();
    const components::HistogramRenderer renderer;
    QImage image(600, 175, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        renderer.draw(painter, QRectF(0, 0, 600, 175), control.state());
    }
}
BENCHMARK(BM_HistogramDraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); !platform || !*platform)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    dayRr();  // processed once, before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
