// The study window opened on a processed day and every view shown once, as a user who opens a
// study and goes through its views. The day is taken through the workstation's road once before
// any timing (ZAZUDI_DAY_CARD names its card, as for the component benchmarks; otherwise the
// shared records are joined into one). Each iteration opens the stored study again from the
// database, as the open command does, so no cache of an earlier iteration's study helps. The last
// benchmark runs the open command itself, from the choice in the open-study dialog to the study
// shown in its window under the main window.
#include <QApplication>
#include <QMdiArea>
#include <benchmark/benchmark.h>
#include <memory>

#include "DayBenchmark.h"
#include "OffscreenBenchmarks.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "database/PhraseLibrary.h"
#include "database/TZazudiDatabase.h"
#include "platform/Folders.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/IRoadDialogs.h"
#include "workflow/StudyAnalyses.h"

namespace {

using namespace zazudi;

constexpr const char* kViews[] = {"compressedEcg", "classification", "arrhythmia", "average", "graphics",
                                  "tables",        "events",         "conclusion", "pr",      "hrv",
                                  "qt",            "report",         "ecg",        "data"};

using bench::processedDay;

// A window of the size a maximised window has on a 1920 x 1080 screen, inside the main window.
std::unique_ptr<app::TMDIChild> openWindow(database::TZazudiDatabase& database, std::int32_t studyId) {
    study::TZazudiStudy* study = database.openStudy(studyId);
    auto analyses = std::make_unique<workflow::StudyAnalyses>(*study);
    analyses->createAnalyses(database);
    auto window = std::make_unique<app::TMDIChild>(
        database, std::make_shared<database::PhraseLibrary>(platform::dataFolder(), "ES"));
    window->resize(1900, 900);
    window->setStudy(*study, std::move(analyses));
    window->show();
    QApplication::processEvents();
    window->repaint();
    return window;
}

// Each view shown in turn and drawn once.
void showEveryView(app::TMDIChild& window) {
    for (const char* key : kViews) {
        window.showView(key);
        QApplication::processEvents();
        window.repaint();
    }
}

// Open, show every view; the close (which writes the study's files) is not timed.
void BM_StudyWindowOpenedWithEveryView(benchmark::State& state) {
    tools::ProcessedStudy& day = processedDay();
    const std::int32_t studyId = day.study().studyID;
    for (auto _ : state) {
        std::unique_ptr<app::TMDIChild> window = openWindow(day.database(), studyId);
        showEveryView(*window);
        state.PauseTiming();
        window->close();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["hours"] = day.study().signal->getDuration() / 3600;
}
BENCHMARK(BM_StudyWindowOpenedWithEveryView)->Unit(benchmark::kMillisecond)->Iterations(10);

// The close alone: the study's events, classes and beats written, the analyses deleted, the study
// handed back to the database.
void BM_StudyWindowClosed(benchmark::State& state) {
    tools::ProcessedStudy& day = processedDay();
    const std::int32_t studyId = day.study().studyID;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<app::TMDIChild> window = openWindow(day.database(), studyId);
        state.ResumeTiming();
        window->close();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StudyWindowClosed)->Unit(benchmark::kMillisecond)->Iterations(10);

// The open-study dialog choosing the day; the road of a processed study shows no other dialog.
class ChooseTheDay : public workflow::IRoadDialogs {
public:
    explicit ChooseTheDay(std::int32_t studyId) : studyId_(studyId) {}
    std::optional<std::int32_t> chooseStudy() override { return studyId_; }
    std::optional<workflow::StudyDataAnswer> newStudyData(const workflow::NewStudyDataRequest&) override {
        return std::nullopt;
    }
    workflow::DialogResult acquire(study::TZazudiStudy&, std::shared_ptr<signal::TSource>) override {
        return workflow::DialogResult::cancel;
    }
    bool downloadEvents(study::TZazudiStudy&) override { return false; }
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
    return zazudi::bench::runOffscreenBenchmarks(argc, argv, [] { processedDay(); });
}
