// The acquisition of a day's card, headless and through the dialog: the same blocks appended to a
// new study's recording, the dialog's reads on its worker and its appends on the GUI thread, one
// hand-off per block. While the dialog runs, a timer on the GUI thread posts a call every 10 ms;
// the longest wait of such a call for its turn says how well the thread still answers. The day is
// the card of ZAZUDI_DAY_CARD, otherwise the shared records joined into one.
#include <QApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

#include "OffscreenBenchmarks.h"
#include "ProcessedDay.h"
#include "acquisition/AcquireForm.h"
#include "acquisition/TFormAcquire.h"
#include "database/TRawFileZazudiDatabase.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/AcquisitionRun.h"
#include "workflow/RecordingInput.h"

namespace {

using namespace zazudi;

tools::DayCardDatabase& day() {
    static tools::DayCardDatabase instance;
    return instance;
}

// A new study of the day's card, its recording still empty, and the card's source.
study::TZazudiStudy& newStudy(std::unique_ptr<signal::TSource>& source) {
    workflow::RecordingInput input = workflow::memoryCardInput(day().database());
    study::TZazudiStudy& study = *workflow::createRecordedStudy(day().database(), input);
    source = std::move(input.source);
    return study;
}

void BM_AcquisitionHeadless(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<signal::TSource> source;
        study::TZazudiStudy& study = newStudy(source);
        state.ResumeTiming();
        workflow::AcquisitionRun run(*source, *study.signal);
        if (run.run(nullptr) != workflow::AcquisitionRun::Outcome::completed) state.SkipWithError("not completed");
        state.PauseTiming();
        state.counters["hours"] = study.signal->getDuration() / 3600;
        day().closeAndDelete(study);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AcquisitionHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Iniciar" to the close; the calls posted meanwhile note how long each waited.
void BM_AcquisitionDialog(benchmark::State& state) {
    acquisition::TFormAcquire dialog(nullptr, day().database());
    qint64 longestWaitMs = 0;
    int answered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<signal::TSource> source;
        study::TZazudiStudy& study = newStudy(source);
        dialog.setStudy(&study);
        dialog.setSource(std::move(source));
        dialog.show();
        QApplication::processEvents();
        QTimer probe;
        probe.setInterval(10);
        QObject::connect(&probe, &QTimer::timeout, &dialog, [&] {
            auto posted = std::make_shared<QElapsedTimer>();
            posted->start();
            QMetaObject::invokeMethod(
                &dialog,
                [&, posted] {
                    longestWaitMs = std::max(longestWaitMs, posted->elapsed());
                    ++answered;
                },
                Qt::QueuedConnection);
        });
        probe.start();
        state.ResumeTiming();
        dialog.btStartClick();
        while (dialog.isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        // The calls posted before the close run now, not after the next study is made.
        probe.stop();
        QApplication::processEvents();
        if (dialog.result() != acquisition::AcquireForm::kOk) state.SkipWithError("not completed");
        state.counters["hours"] = study.signal->getDuration() / 3600;
        dialog.setStudy(nullptr);
        day().closeAndDelete(study);
        state.ResumeTiming();
    }
    state.counters["longest_wait_ms"] = static_cast<double>(longestWaitMs);
    state.counters["posted_calls"] = answered;
}
BENCHMARK(BM_AcquisitionDialog)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char* argv[]) {
    return zazudi::bench::runOffscreenBenchmarks(argc, argv, [] { day(); });
}
