// The study window opened on a processed day and every view shown once, as a user who opens a
// study and goes through its views. The day is taken through the workstation's road once before
// any timing (ZAZUDI_DAY_CARD names its card, as for the component benchmarks; otherwise the
// shared records are joined into one). Each iteration opens the stored study again from the
// database, as the open command does, so no cache of an earlier iteration's study helps. The last
// two walk the user's own road: the click on the home page, the open-study dialog with its list,
// "Aceptar", and the study drawn in its window under the main window; then each view's first
// showing from its command.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCommandLinkButton>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#include "ViewCommands.h"
#include "DayBenchmark.h"
#include "OffscreenBenchmarks.h"
#include "app/TMDIChild.h"
#include "app/IStudyWindow.h"
#include "app/MainCommands.h"
#include "app/TMainForm.h"
#include "database/PhraseLibrary.h"
#include "database/TRawFileZazudiDatabase.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/StudyListWidget.h"
#include "dialogs/TFormOpenStudy.h"
#include "dialogs/TFrameHome.h"
#include "platform/Folders.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/StudyAnalyses.h"

namespace {

using namespace zazudi;

using bench::kViewCommands;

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
    for (const app::Command command : kViewCommands) {
        window.showView(app::commandInfo(command).viewKey);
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

// The user's open, as the workstation's window takes it: the home page's "Abrir estudio" clicked,
// the study chosen in the open-study dialog, which lists the studies of the database, and
// "Aceptar" clicked. The dialog is answered from a zero timer, which runs inside its own loop.
void chooseInTheDialog(std::int32_t studyId) {
    QTimer::singleShot(0, [studyId] {
        auto* dialog = qobject_cast<dialogs::TFormOpenStudy*>(QApplication::activeModalWidget());
        if (!dialog) return;
        QTreeView& list = *dialog->studies().listStudies;
        const QAbstractItemModel& model = *list.model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.data(model.index(row, 0)).toString() == QString::number(studyId))
                list.setCurrentIndex(model.index(row, 0));
        }
        QTest::mouseClick(dialog->btOK, Qt::LeftButton);
    });
}

// The click, the dialog's answer, the road, and the main window drawn once the road is over.
void openAsTheUserDoes(app::TMainForm& form, std::int32_t studyId) {
    chooseInTheDialog(studyId);
    QTest::mouseClick(form.frameHome()->sButtonOpen(), Qt::LeftButton);
    QApplication::processEvents();
    form.repaint();
}

void closeStudyWindows(app::TMainForm& form) {
    form.fMain()->closeAllSubWindows();
    // The home page comes back from a zero timer.
    QApplication::processEvents();
    QApplication::processEvents();
}

// The main window over a database of its own, opened on the day's data folder as the workstation
// opens it at start; the day's own copy stays open in the road's database.
struct UsersWindow {
    UsersWindow() : form(database) {
        form.resize(1920, 1040);
        form.show();
        QApplication::processEvents();
    }
    database::TRawFileZazudiDatabase database;
    app::TMainForm form;
};

// The first iteration is the first open of the run: the dialog, the phrase library and the window's
// resources are made then, as they are for the user's first open after starting the program.
void BM_OpenStudyToShownWindow(benchmark::State& state) {
    tools::ProcessedStudy& day = processedDay();
    const std::int32_t studyId = day.study().studyID;
    const double hours = day.study().signal->getDuration() / 3600;
    UsersWindow user;
    for (auto _ : state) {
        openAsTheUserDoes(user.form, studyId);
        state.PauseTiming();
        if (!user.form.activeStudy()) state.SkipWithError("no study window");
        closeStudyWindows(user.form);
        state.ResumeTiming();
    }
    state.counters["hours"] = hours;
}
BENCHMARK(BM_OpenStudyToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// Each view's first showing in a study window just opened, from its command in the main window
// to the window drawn.
void BM_ViewFirstShown(benchmark::State& state) {
    const app::Command command = kViewCommands[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(app::commandInfo(command).viewKey));
    tools::ProcessedStudy& day = processedDay();
    const std::int32_t studyId = day.study().studyID;
    UsersWindow user;
    for (auto _ : state) {
        state.PauseTiming();
        openAsTheUserDoes(user.form, studyId);
        app::IStudyWindow* window = user.form.activeStudyWindow();
        if (!window) state.SkipWithError("no study window");
        // A view the window shows from the start is shown again once hidden.
        const bool shown = window && window->isViewVisible(app::commandInfo(command).viewKey);
        if (shown) {
            user.form.action(command)->trigger();
            QApplication::processEvents();
        }
        state.ResumeTiming();
        user.form.action(command)->trigger();
        QApplication::processEvents();
        user.form.repaint();
        state.PauseTiming();
        closeStudyWindows(user.form);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ViewFirstShown)->Unit(benchmark::kMillisecond)->DenseRange(0, std::size(kViewCommands) - 1)->Iterations(3);

} // namespace

int main(int argc, char* argv[]) {
    return zazudi::bench::runOffscreenBenchmarks(argc, argv, [] { processedDay(); });
}
