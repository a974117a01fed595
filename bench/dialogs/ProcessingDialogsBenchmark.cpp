// The pre-processing and processing dialogs on a day, each beside the headless work it shows: the
// copy of the recording through the filter chain into a new recording file that then replaces the
// recording, and the detection and classification of the beats. The dialogs add their gauge, their status line and a pass of the
// message queue per block (and per classification report). The day is the card of
// ZAZUDI_DAY_CARD, otherwise the shared records joined into one, acquired through the
// workstation's road, which is stopped as detection starts so that the study holds a recording and
// no beats. A processing run needs such a study each time: one is made, untimed, per iteration.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

#include "OffscreenBenchmarks.h"
#include "ProcessedDay.h"
#include "beats/TBeatList.h"
#include "database/TRawFileZazudiDatabase.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/PreProcessStage.h"
#include "dialogs/TFormPreProcess.h"
#include "dialogs/TFormProcess.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/IRoadObserver.h"
#include "workflow/NewStudyRoad.h"
#include "workflow/PreProcessPipeline.h"
#include "workflow/PreProcessedRecording.h"
#include "workflow/ProcessingRun.h"
#include "workflow/RecordingInput.h"

namespace {

using namespace zazudi;

// Stops the road as detection starts: the study stays stored acquired, pre-processed, beatless.
class StopAtDetection : public workflow::IRoadObserver {
public:
    void stageStarted(workflow::RoadStage stage) override {
        if (stage == workflow::RoadStage::detection && road) road->requestCancel();
    }
    void stageFinished(workflow::RoadStage) override {}
    void progress(workflow::RoadStage, int) override {}
    workflow::NewStudyRoad* road = nullptr;
};

class Day {
public:
    database::TRawFileZazudiDatabase& database() { return card_.database(); }

    // A new study of the day's recording, open, without beats; closeAndDelete removes it.
    study::TZazudiStudy& acquiredStudy() {
        StopAtDetection stop;
        workflow::NewStudyRoad road(database(), &stop);
        stop.road = &road;
        if (road.run(workflow::memoryCardInput(database()))) throw platform::ZazudiError("the road was not stopped");
        return *database().openStudy(road.getStudyId());
    }

    void closeAndDelete(study::TZazudiStudy& study) { card_.closeAndDelete(study); }

private:
    tools::DayCardDatabase card_;
};

Day& day() {
    static Day instance;
    return instance;
}

// ---- Pre-processing: the copy of the recording into a new file, which then takes the place of the
// recording, without and with the dialog; the files handled as every road handles them.

study::TZazudiStudy*& preProcessStudy() {
    static study::TZazudiStudy* study = &day().acquiredStudy();
    return study;
}

void BM_PreProcessingHeadless(benchmark::State& state) {
    study::TZazudiStudy*& study = preProcessStudy();
    for (auto _ : state) {
        const workflow::PreProcessOutcome outcome =
            workflow::preProcessRecording(day().database(), study, [&study](signal::TSignal& output) {
                workflow::PreProcessPipeline pipeline;
                pipeline.setStudy(study);
                pipeline.rebuildFilterPipeline();
                return pipeline.applyPipeline(output, nullptr) ? workflow::PreProcessOutcome::written
                                                               : workflow::PreProcessOutcome::cancelled;
            });
        if (outcome != workflow::PreProcessOutcome::written) state.SkipWithError("not written");
    }
    state.counters["hours"] = study->signal->getDuration() / 3600;
}
BENCHMARK(BM_PreProcessingHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

// The user presses "Guardar" as the dialog shows, then "Continuar".
class SaveAndContinue : public dialogs::IModalRunner {
public:
    int run(QDialog& shown) override {
        auto& dialog = static_cast<dialogs::TFormPreProcess&>(shown);
        dialog.show();
        dialog.btStartClick();
        dialog.btContinueClick();
        return dialog.result();
    }
};

void BM_PreProcessingDialog(benchmark::State& state) {
    study::TZazudiStudy*& study = preProcessStudy();
    dialogs::TFormPreProcess dialog(nullptr, day().database());
    const dialogs::ScopedModalRunner runner(std::make_shared<SaveAndContinue>());
    for (auto _ : state) {
        if (dialogs::runPreProcessStage(dialog, day().database(), study) !=
            static_cast<int>(dialogs::PreProcessForm::Result::ok)) {
            state.SkipWithError("not saved");
        }
    }
}
BENCHMARK(BM_PreProcessingDialog)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- Processing: detection and classification, without and with the dialog.

void BM_ProcessingHeadless(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        study::TZazudiStudy& study = day().acquiredStudy();
        state.ResumeTiming();
        workflow::ProcessingRun run(study, workflow::ProcessingParameters{});
        if (!run.run(nullptr)) state.SkipWithError("run stopped");
        state.PauseTiming();
        state.counters["beats"] = study.beatList ? study.beatList->getCount() : 0;
        day().closeAndDelete(study);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProcessingHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Iniciar" to the close, the dialog shown (the close writes the five parameters and saves the study).
void BM_ProcessingDialog(benchmark::State& state) {
    dialogs::TFormProcess dialog(nullptr, day().database(), nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        study::TZazudiStudy& study = day().acquiredStudy();
        dialog.setStudy(&study);
        dialog.show();
        QApplication::processEvents();
        state.ResumeTiming();
        dialog.btStartClick();
        state.PauseTiming();
        if (dialog.result() != dialogs::TFormProcess::kOk) state.SkipWithError("run stopped");
        state.counters["beats"] = study.beatList ? study.beatList->getCount() : 0;
        day().closeAndDelete(study);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProcessingDialog)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char* argv[]) {
    return zazudi::bench::runOffscreenBenchmarks(argc, argv, [] { day(); });
}
