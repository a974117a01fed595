// The plot charts over the processed day (DayBenchmark.h): the Lorenz plot of 100,000 successive RR
// pairs drawn as points, as the HRV view shows it, and the 3-D plot of the HRV analysis's hourly
// spectra.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "DayBenchmark.h"
#include "DayHourlyPowerDensity.h"
#include "DayLorenzPoints.h"
#include "components/Plot3DControl.h"
#include "components/Plot3DRenderer.h"
#include "components/PlotControl.h"
#include "components/PlotRenderer.h"

namespace {

using namespace zazudi;

// The first 100,000 pairs of the day.
class LorenzPoints : public components::PlotValues {
public:
    static constexpr int kPoints = 100000;
    explicit LorenzPoints(const tools::DayLorenzPoints& day) : day_(day) {}
    // A day with fewer pairs than kPoints gives what it has: 80,000 pairs count as 80,000, and a
    // longer day stops at 100,000.
    int count() const override { return std::min(day_.count(), kPoints); }
    double x(int i) const override { return day_.x(i); }
    double y(int i) const override { return day_.y(i); }

private:
    // Held by reference, not owned: the day's points must outlive this object.
    const tools::DayLorenzPoints& day_;
};

// Both objects are built on the first call and kept for later runs. The day is declared before the
// points that refer to it, and since statics are destroyed in reverse order it also outlives them.
const LorenzPoints& lorenz() {
    static const tools::DayLorenzPoints day(bench::processedDay().study());
    static const LorenzPoints points(day);
    return points;
}

void BM_LorenzPlotDraw(benchmark::State& state) {
    components::PlotControl control({});
    control.setXValueLimits(0.0, 2.0);
    control.setYValueLimits(0.0, 2.0);
    control.setScaleInterval(0.5, 0.5);
    control.setColor(0x808080);
    control.setStyle(static_cast<int>(state.range(2)));
    // The first call to lorenz() builds the points here, ahead of the timed loop, so their cost
    // stays out of the measure.
    control.setValues(&lorenz());
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const components::PlotRenderer renderer;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The painter lives for one iteration, so its start and end on the image are timed along
        // with the drawing.
        QPainter painter(&image);
        renderer.draw(painter, QRectF(0, 0, width, height), control.state());
    }
    state.counters["points"] = lorenz().count();
}
BENCHMARK(BM_LorenzPlotDraw)
    ->ArgNames({"w", "h", "style"})
    ->Args({292, 175, 0})
    ->Args({392, 375, 0})
    ->Args({392, 375, 1})
    ->Unit(benchmark::kMillisecond);

void BM_HourlySpectraDraw(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count, and once more for the other style; the spectra are computed only the first
    // time.
    static const tools::DayHourlyPowerDensity spectra(bench::processedDay().study(), 0.0);
    components::Plot3DControl control({});
    control.setXValueLimits(0.0, 0.5);
    // The y axis is in days, one row per hour: 24 rows end at 1.0. With no rows the limit is still
    // 1/24, so the axis never has zero length.
    control.setYValueLimits(0.0, std::max(spectra.yCount(), 1) / 24.0);
    control.setZValueLimits(0.0, 0.005);
    control.setScaleInterval(0.05, 1.0 / 24, 0.001);
    control.setNumberFormat("0.00", "hh:mm", "0.000");
    control.setStyle(static_cast<int>(state.range(0)));
    control.setValues(&spectra);
    const components::Plot3DRenderer renderer;
    QImage image(792, 475, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        renderer.draw(painter, QRectF(0, 0, 792, 475), control.state());
    }
    state.counters["rows"] = spectra.yCount();
}
BENCHMARK(BM_HourlySpectraDraw)->ArgName("style")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
