// A stored study opened in the workstation's own window, as a person opens it right after starting
// the program: the program starts as the desktop starts it (its folders from the environment, its
// database, its windows), and a scripted "user" clicks "Abrir estudio" on the home page, picks the
// study in the open-study dialog's list, clicks "Aceptar", and then shows each view of the study
// window once from the main window's commands. Each step is timed from the click to the window
// drawn after it, and the program's own log of the run is printed beside the times.
//
//   zazudi-open-walk [STUDY] [PICTURES]
//
// STUDY is the study number (the first study of the list by default); PICTURES, when given,
// receives the study window's picture after the open and after each view. The folders come from
// XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR as for the workstation; the data folder holds
// the study, e.g. one written there by zazudi-process. The walk ends by closing the main window,
// which closes the study as the user's close does. Exits 0 once the study was shown and every view
// drawn, 1 otherwise.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCommandLinkButton>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ViewCommands.h"
#include "app/ApplicationStart.h"
#include "app/IStudyWindow.h"
#include "app/MainCommands.h"
#include "app/StudyViews.h"
#include "app/TMainForm.h"
#include "dialogs/StudyListWidget.h"
#include "dialogs/TFormOpenStudy.h"
#include "dialogs/TFrameHome.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"

namespace {

using namespace zazudi;
namespace fs = std::filesystem;

using bench::kViewCommands;
// A walk that has not ended by then is stuck in front of some window.
constexpr qint64 kWalkLimitMs = 180000;

// The person at the keyboard. A step's time runs from its click to the end of the first drawing of
// the study window that follows the click's handler: the drawing is stamped from a zero timer
// posted inside it, which runs once the whole window has been drawn.
class Walker : public QObject {
public:
    Walker(app::TMainForm& form, std::int32_t studyId, fs::path pictures)
        : form_(form), studyId_(studyId), pictures_(std::move(pictures)) {
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        QApplication::instance()->installEventFilter(this);
    }

    void start() {
        clock_.start();
        timer_.start(20);
    }
    bool passed() const { return passed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && waitingForDrawing_ && inStudyWindow(watched)) {
            waitingForDrawing_ = false;
            QTimer::singleShot(0, this, [this] { drawn(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    enum class Step { start, dialog, opening, views, done };

    bool inStudyWindow(QObject* object) const {
        const QMdiSubWindow* subWindow = form_.fMain()->activeSubWindow();
        auto* widget = qobject_cast<QWidget*>(object);
        return subWindow && widget && (widget == subWindow || subWindow->isAncestorOf(widget));
    }

    void note(const std::string& line) const {
        std::printf("%8lld ms  %s\n", static_cast<long long>(clock_.elapsed()), line.c_str());
        std::fflush(stdout);
    }

    void picture(const std::string& what) {
        if (pictures_.empty()) return;
        const fs::path file = pictures_ / ("open-" + platform::formatC("%02d", ++pictureCount_) + "-" + what + ".png");
        if (!form_.grab().save(QString::fromStdString(file.string()))) note("no picture " + file.string());
    }

    void tick() {
        if (clock_.elapsed() > kWalkLimitMs) {
            note("FAULT: the walk stopped at step " + std::to_string(static_cast<int>(step_)));
            QApplication::exit(1);
            return;
        }
        if (step_ == Step::start && form_.isVisible()) {
            step_ = Step::dialog;
            note("click \"Abrir estudio\" on the home page");
            stepClock_.start();
            // Posted: the click runs the road, whose dialog runs a loop of its own.
            QTimer::singleShot(0, this, [this] {
                QTest::mouseClick(form_.frameHome()->sButtonOpen(), Qt::LeftButton);
                roadReturned();
            });
            return;
        }
        if (step_ == Step::dialog) {
            auto* dialog = qobject_cast<dialogs::TFormOpenStudy*>(QApplication::activeModalWidget());
            if (!dialog || dialog->property("walked").toBool()) return;
            dialog->setProperty("walked", true);
            note(platform::formatC("open-study dialog in front, %lld ms after the click, %d studies listed",
                                   static_cast<long long>(stepClock_.elapsed()),
                                   dialog->studies().listStudies->model()->rowCount()));
            chooseStudy(*dialog);
        }
    }

    void chooseStudy(dialogs::TFormOpenStudy& dialog) {
        QTreeView& list = *dialog.studies().listStudies;
        QAbstractItemModel& model = *list.model();
        int row = 0;
        for (int candidate = 0; studyId_ > 0 && candidate < model.rowCount(); ++candidate) {
            if (model.data(model.index(candidate, 0)).toString() == QString::number(studyId_)) row = candidate;
        }
        const QRect cell = list.visualRect(model.index(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
        note("row " + std::to_string(row) + " chosen: " + model.data(model.index(row, 0)).toString().toStdString());
        QPointer<QPushButton> ok(dialog.btOK);
        QTimer::singleShot(0, this, [this, ok] {
            if (!ok) return;
            step_ = Step::opening;
            note("click \"Aceptar\"");
            stepClock_.start();
            QTest::mouseClick(ok, Qt::LeftButton);
        });
    }

    // The click on the home page returns once the road is over.
    void roadReturned() {
        note(platform::formatC("road over, %lld ms after \"Aceptar\"", static_cast<long long>(stepClock_.elapsed())));
        if (!form_.activeStudyWindow()) {
            note("FAULT: no study window");
            QApplication::exit(1);
            return;
        }
        waitingForDrawing_ = true;
        form_.fMain()->activeSubWindow()->update();
    }

    void drawn() {
        const long long ms = stepClock_.elapsed();
        if (step_ == Step::opening) {
            note(platform::formatC("study window drawn, %lld ms after \"Aceptar\"", ms));
            times_.push_back({"open", ms});
            picture("study");
            step_ = Step::views;
        } else {
            const app::CommandInfo& info = app::commandInfo(kViewCommands[view_]);
            note(platform::formatC("view \"%s\" drawn, %lld ms after its command", std::string(info.viewKey).c_str(), ms));
            times_.push_back({std::string(info.viewKey), ms});
            picture(std::string(info.viewKey));
            ++view_;
        }
        QTimer::singleShot(0, this, [this] { nextView(); });
    }

    void nextView() {
        app::IStudyWindow* window = form_.activeStudyWindow();
        while (window && view_ < std::size(kViewCommands) &&
               window->isViewVisible(app::commandInfo(kViewCommands[view_]).viewKey)) {
            note("view \"" + std::string(app::commandInfo(kViewCommands[view_]).viewKey) + "\" already shown");
            ++view_;
        }
        if (!window || view_ == std::size(kViewCommands)) {
            finish();
            return;
        }
        stepClock_.start();
        // Armed once the command is over: the report's progress box lets the window draw while the
        // report is being built.
        form_.action(kViewCommands[view_])->trigger();
        waitingForDrawing_ = true;
        // A view whose showing changed nothing on the screen is drawn once asked to.
        form_.fMain()->activeSubWindow()->update();
    }

    void finish() {
        step_ = Step::done;
        timer_.stop();
        std::printf("\nstep                wall ms\n");
        for (const auto& [what, ms] : times_) std::printf("%-18s %8lld\n", what.c_str(), ms);
        passed_ = times_.size() > 1;
        note("closing the main window");
        form_.close();
    }

    app::TMainForm& form_;
    std::int32_t studyId_;
    fs::path pictures_;
    QTimer timer_;
    QElapsedTimer clock_;
    QElapsedTimer stepClock_;
    Step step_ = Step::start;
    std::size_t view_ = 0;
    bool waitingForDrawing_ = false;
    bool passed_ = false;
    int pictureCount_ = 0;
    std::vector<std::pair<std::string, long long>> times_;
};

// The log file written last, and how many lines it holds.
struct LogMark {
    fs::path file;
    std::size_t lines = 0;
};

LogMark logMark() {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(platform::logFolder(), error), end; !error && it != end; it.increment(error))
        files.push_back(it->path());
    if (files.empty()) return {};
    std::sort(files.begin(), files.end());
    LogMark mark{files.back()};
    std::ifstream log(mark.file);
    for (std::string line; std::getline(log, line);) ++mark.lines;
    return mark;
}

// What the program logged since the mark; the day's file may be another one than at the mark.
void printLogSince(const LogMark& before) {
    const LogMark after = logMark();
    if (after.file.empty()) return;
    const std::size_t from = after.file == before.file ? before.lines : 0;
    std::ifstream log(after.file);
    std::printf("\nthe program's log:\n");
    std::size_t number = 0;
    for (std::string line; std::getline(log, line); ++number) {
        if (number >= from) std::printf("  %s\n", line.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::int32_t studyId = argc > 1 ? std::atoi(argv[1]) : 0;
    const fs::path pictures = argc > 2 ? fs::absolute(argv[2]) : fs::path();
    if (!pictures.empty()) fs::create_directories(pictures);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const LogMark start = logMark();

    app::StartUpServices services = app::workstationServices();
    bool passed = false;
    services.runLoop = [&](QWidget& mainWindow) {
        auto& form = dynamic_cast<app::TMainForm&>(mainWindow);
        // A maximised window on a 1920 x 1080 screen, which the offscreen platform lacks.
        form.resize(1920, 1040);
        form.show();
        Walker walker(form, studyId, pictures);
        walker.start();
        QApplication::exec();
        passed = walker.passed();
    };
    static char program[] = "quenalt-zazudi";
    char* arguments[] = {program, nullptr};
    int count = 1;
    app::runApplication(count, arguments, std::move(services));
    printLogSince(start);
    return passed ? 0 : 1;
}
