// The manual ST pass over a processed day (ZAZUDI_DAY_CARD names its card, as for the component
// benchmarks; otherwise the shared records are joined into one, taken once through the
// workstation's road before any timing). Each iteration measures every beat of the day: once the
// pass alone, once through the dialog as "Iniciar" runs it (its gauge and its redraws at most ten
// times a second included); the beat list is committed once at the end of each.
#include <benchmark/benchmark.h>

#include <QDialog>
#include <memory>

#include "DayBenchmark.h"
#include "OffscreenBenchmarks.h"
#include "beats/TBeatList.h"
#include "dialogs/ModalRunner.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "views/ManualStPass.h"
#include "views/TFormUserSTMeasure.h"

namespace {

using namespace zazudi;

using bench::processedDay;

void countBeats(benchmark::State& state, study::TZazudiStudy& study) {
    state.counters["beats"] = study.beatList->getCount();
    state.counters["hours"] = study.signal->getDuration() / 3600;
}

void BM_ManualStPass(benchmark::State& state) {
    study::TZazudiStudy& study = processedDay().study();
    for (auto _ : state) {
        views::ManualStPass pass(study);
        pass.prepare();
        pass.start();
        while (pass.turn()) {
        }
        pass.finish();
        benchmark::DoNotOptimize(pass.percent());
    }
    countBeats(state, study);
}
BENCHMARK(BM_ManualStPass)->Unit(benchmark::kMillisecond)->Iterations(3);

// The user presses "Iniciar" at once and waits for the end.
class StartAndWait : public dialogs::IModalRunner {
public:
    int run(QDialog& shown) override {
        auto& dialog = static_cast<views::TFormUserSTMeasure&>(shown);
        dialog.show();
        dialog.btStartClick();
        dialog.runToEnd();
        dialog.hide();
        return dialog.result();
    }
};

void BM_UserSTMeasureDialog(benchmark::State& state) {
    study::TZazudiStudy& study = processedDay().study();
    views::TFormUserSTMeasure dialog;
    dialog.resize(624, 409);
    const dialogs::ScopedModalRunner runner(std::make_shared<StartAndWait>());
    for (auto _ : state) {
        dialog.setStudy(&study);
        benchmark::DoNotOptimize(dialog.execute());
    }
    dialog.setStudy(nullptr);
    countBeats(state, study);
}
BENCHMARK(BM_UserSTMeasureDialog)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char* argv[]) {
    return zazudi::bench::runOffscreenBenchmarks(argc, argv, [] { processedDay(); });
}
