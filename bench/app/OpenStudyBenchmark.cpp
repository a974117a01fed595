// "Abrir estudio" on a processed day, from the choice in the open-study dialog to the study shown
// in its window: the study opened from the database, its eleven analyses made and run under the
// progress panel, the study window built and shown. The day is taken through the workstation's
// road once before any timing (ZAZUDI_DAY_CARD names its card, as for the other benchmarks).
#include <QApplication>
#include <QMdiSubWindow>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "ProcessedDay.h"
#include "app/TMainForm.h"
#include "database/TZazudiDatabase.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/IRoadDialogs.h"

namespace {

using namespace zazudi;

tools::ProcessedStudy& processedDay() {
    static tools::ScratchFolder work;
    static tools::ProcessedStudy day(tools::dayCard(work.path()));
    return day;
}

// The open-study dialog choosing the day; the road of a processed study shows no other dialog.
class ChooseTheDay : public workflow::IRoadDialogs {
public:
    explicit ChooseTheDay(std::int32_t studyId) : studyId_(studyId) {}
    std::optional<std::int32_t> chooseStudy() override { return studyId_; }
    std::optional<workflow::StudyDataAnswer> newStudyData(const workflow::NewStudyDataRequest&) override {
        return std::nullopt;
    }
    workflow::DialogResult acquire(study::TZazudiStudy&, signal::TSource&) override {
        return workflow::DialogResult::cancel;
    }
    void downloadEvents(study::TZazudiStudy&) override {}
    void clearRecorder() override {}
    workflow::DialogResult preProcess(study::TZazudiStudy&, signal::TSignal&) override {
        return workflow::DialogResult::cancel;
    }
    workflow::DialogResult process(study::TZazudiStudy&) override { return workflow::DialogResult::cancel; }
    bool measureST(study::TZazudiStudy&) override { return false; }

private:
    std::int32_t studyId_;
};

void BM_OpenStudyToShownWindow(benchmark::State& state) {
    tools::ProcessedStudy& day = processedDay();
    // The road opens the stored study anew, as the other benchmarks do beside the day's own copy.
    const std::int32_t studyId = day.study().studyID;
    const double hours = day.study().signal->getDuration() / 3600;
    ChooseTheDay dialogs(studyId);
    app::TMainForm form(day.database());
    form.setRoadDialogs(dialogs);
    form.resize(1920, 1040);
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        form.action(app::Command::FileOpen)->trigger();
        QApplication::processEvents();
        form.repaint();
        state.PauseTiming();
        if (!form.activeStudy()) state.SkipWithError("no study window");
        form.fMain()->closeAllSubWindows();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["hours"] = hours;
}
BENCHMARK(BM_OpenStudyToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char* argv[]) {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); !platform || !*platform)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    processedDay();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
