// The ECG strip redrawn over the processed day (DayBenchmark.h). Each iteration draws the strip at
// the next of 50 places spread over the day, so the blocks it reads mostly come from the file, as
// when a user jumps through a study.
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

#include "DayBenchmark.h"
#include "components/LinearEcgControl.h"
#include "components/LinearEcgRenderer.h"
#include "database/TZazudiDatabase.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"

namespace {

using namespace zazudi;

constexpr int kPlaces = 50;

// A strip of the given span at the given paper speed, with the day's beats, classes and annotations.
void drawStrip(benchmark::State& state, double viewTime, double widthUnit, int width, int height) {
    tools::ProcessedStudy& processed = bench::processedDay();
    study::TZazudiStudy& study = processed.study();
    components::LinearEcgControl control;
    if (const database::EcgColorData* group = processed.database().getColorGroup("default")) control.setColorGroup(*group);
    control.setSize(width, height);
    control.setSignal(study.signal);
    control.setBeatList(study.beatList);
    control.setBeatClassification(study.beatClassification);
    control.setSignalStart(processed.signalStart());
    control.setSelectionMode(1);
    control.setWidthUnit(widthUnit);
    control.setViewTime(viewTime);
    const components::LinearEcgRenderer renderer;
    QImage image(control.state().width, control.state().height, QImage::Format_ARGB32_Premultiplied);
    const QRectF target(0, 0, image.width(), image.height());
    const double span = study.signal->getDuration() - control.state().visibleTime;
    int place = 0;
    for (auto _ : state) {
        control.setStartTime(span * place / kPlaces);
        place = (place + 1) % kPlaces;
        QPainter painter(&image);
        renderer.draw(painter, target, control.state());
    }
    state.counters["hours"] = study.signal->getDuration() / 3600;
    state.counters["visible_s"] = control.state().visibleTime;
}

// A page as the ECG view shows it: 10 s at 25 mm/s, 3 channels, on a 1600 x 600 strip.
void BM_StripPage(benchmark::State& state) {
    drawStrip(state, 10, 1, 1600, 600);
}
BENCHMARK(BM_StripPage)->Unit(benchmark::kMillisecond)->Iterations(kPlaces * 4);

// The widest window: 60 s at 12.5 mm/s, 120 s of signal on the same strip.
void BM_StripWidestWindow(benchmark::State& state) {
    drawStrip(state, 60, 2, 1600, 600);
}
BENCHMARK(BM_StripWidestWindow)->Unit(benchmark::kMillisecond)->Iterations(kPlaces * 4);

} // namespace
