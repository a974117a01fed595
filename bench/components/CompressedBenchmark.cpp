// The compressed ECG page redrawn over the processed day (DayBenchmark.h): each
// iteration draws the page at the next of 50 places spread over the day, so most blocks it reads come
// from the file, as when a user jumps through a study.
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "DayBenchmark.h"
#include "components/CompressedEcgControl.h"
#include "components/CompressedEcgRenderer.h"
#include "database/TZazudiDatabase.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"

namespace {

using namespace zazudi;

constexpr int kPlaces = 50;

void drawPage(benchmark::State& state, int lineCount, double lineLength, int width, int height) {
    tools::ProcessedStudy& processed = bench::processedDay();
    study::TZazudiStudy& study = processed.study();
    components::CompressedEcgControl control({}, {});
    if (const database::EcgColorData* group = processed.database().getColorGroup("default")) control.setColorGroup(*group);
    control.setSignal(study.signal);
    control.setBeatList(study.beatList);
    control.setBeatClassification(study.beatClassification);
    control.setSelectionMode(1);
    control.setSignalStart(processed.signalStart());
    control.setLineCount(lineCount);
    control.setLineLength(lineLength);
    control.setPageSize(width, height);
    const components::CompressedEcgRenderer renderer;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const QRectF target(0, 0, width, height);
    const double span = study.signal->getDuration() - lineCount * lineLength;
    int place = 0;
    for (auto _ : state) {
        control.setStartTime(span * place / kPlaces);
        place = (place + 1) % kPlaces;
        QPainter painter(&image);
        renderer.draw(painter, target, control.state());
    }
    state.counters["hours"] = study.signal->getDuration() / 3600;
    state.counters["page_s"] = lineCount * lineLength;
}

// The page as the compressed ECG view shows it at its longest: 10 lines of 30 s on 1600 x 900.
void BM_CompressedPage(benchmark::State& state) {
    drawPage(state, 10, 30, 1600, 900);
}
BENCHMARK(BM_CompressedPage)->Unit(benchmark::kMillisecond)->Iterations(kPlaces * 4);

// The view's first page: 10 lines of 10 s.
void BM_CompressedShortLines(benchmark::State& state) {
    drawPage(state, 10, 10, 1600, 900);
}
BENCHMARK(BM_CompressedShortLines)->Unit(benchmark::kMillisecond)->Iterations(kPlaces * 4);

} // namespace
