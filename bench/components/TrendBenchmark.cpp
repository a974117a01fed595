// The per-beat RR trend of the processed day (DayBenchmark.h) drawn as the graphics view shows it:
// every valid beat a sample, the whole day and its last hour, as a curve and as bars, on a chart
// of 1200 x 300 (its picture 1192 x 275).
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "DayBeatTrend.h"
#include "DayBenchmark.h"
#include "components/ChartPanelLayout.h"
#include "components/TrendControl.h"
#include "components/TrendRenderer.h"

namespace {

using namespace zazudi;

constexpr int kPanelWidth = 1200;
constexpr int kPanelHeight = 300;

const tools::DayBeatTrend& dayRr() {
    static const tools::DayBeatTrend values(bench::processedDay().study(), bench::processedDay().signalStart(),
                                            beats::TBeat::RR);
    return values;
}

void drawTrend(benchmark::State& state, components::TrendState::TGraphStyle style, bool lastHour) {
    const tools::DayBeatTrend& values = dayRr();
    components::TrendControl control({}, {});
    const components::ChartRect box = components::ChartPanelLayout::paintBox(kPanelWidth, kPanelHeight);
    control.setPictureSize(box.width(), box.height());
    control.setValueLimits(0.0, 2.0);
    control.setNumberFormat("0.00");
    control.setColor(0x808000);
    control.setStyle(style);
    control.setValues(&values);
    if (lastHour) control.setTimeLimits(control.endTime() - 1.0 / 24.0, control.endTime());
    // The cursor at the middle, as after a click.
    control.setSelectedTime((control.state().viewStart + control.state().viewEnd) / 2);
    const components::TrendRenderer renderer;
    QImage image(box.width(), box.height(), QImage::Format_ARGB32_Premultiplied);
    const QRectF target(0, 0, box.width(), box.height());
    for (auto _ : state) {
        QPainter painter(&image);
        renderer.draw(painter, target, control.state());
    }
    state.counters["points"] = values.count();
    state.counters["hours"] = (control.state().viewEnd - control.state().viewStart) * 24.0;
}

void BM_TrendDayLine(benchmark::State& state) { drawTrend(state, components::TrendState::gsLine, false); }
BENCHMARK(BM_TrendDayLine)->Unit(benchmark::kMillisecond);

void BM_TrendDayBars(benchmark::State& state) { drawTrend(state, components::TrendState::gsBar, false); }
BENCHMARK(BM_TrendDayBars)->Unit(benchmark::kMillisecond);

void BM_TrendLastHourLine(benchmark::State& state) { drawTrend(state, components::TrendState::gsLine, true); }
BENCHMARK(BM_TrendLastHourLine)->Unit(benchmark::kMillisecond);

void BM_TrendLastHourBars(benchmark::State& state) { drawTrend(state, components::TrendState::gsBar, true); }
BENCHMARK(BM_TrendLastHourBars)->Unit(benchmark::kMillisecond);

} // namespace
