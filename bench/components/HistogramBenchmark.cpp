// The RR histogram of the processed day (DayBenchmark.h): counting every beat's RR
// interval into the 199 bins of 0 to 2 s again, as the trend and histogram view does when the
// study's results change, and drawing the counted chart.
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "DayRrIntervals.h"
#include "DayBenchmark.h"
#include "components/HistogramControl.h"
#include "components/HistogramRenderer.h"

namespace {

using namespace zazudi;

const tools::DayRrIntervals& dayRr() {
    static const tools::DayRrIntervals values(bench::processedDay().study());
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
