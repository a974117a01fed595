// The card road walked in the workstation's own window, as a person walks it: the program starts
// as the desktop starts it (its start-up, its prompts, dialogs shown by their own loops), with a
// memory card mounted the way a Linux desktop mounts a USB card reader's card, and a scripted
// "user" that looks at whatever window is in front, takes its picture, types and clicks:
//
//   New study -> card found -> study data typed -> acquisition -> patient events downloaded ->
//   card cleared (its question answered) -> pre-processing (filtered) -> processing -> the study
//   opens in its window.
//
//   zazudi-card-walk PICTURES [LANGUAGE...]   (languages "es" and "en" by default)
//
// One walk per language, each in a process of its own over a data folder and a card of its own;
// the pictures, and a log of every message box's text, go to PICTURES as
// "<language>-<step>-<what>.png" and "<language>-walk.txt". Exits 0 when every walk ended with the
// processed study open, the card erased and no error shown; 77 (skipped) where the machine allows
// no mount namespace, or without the shared records unless ZAZUDI_REQUIRE_SHARED=1.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "CardMount.h"
#include "TestSupport.h"
#include "acquisition/TFormAcquire.h"
#include "acquisition/TFormClearRecorder.h"
#include "acquisition/TFormDumpRecorderEvents.h"
#include "app/ApplicationStart.h"
#include "app/TMainForm.h"
#include "beats/TBeatList.h"
#include "database/StudyData.h"
#include "dialogs/TFormPreProcess.h"
#include "dialogs/TFormProcess.h"
#include "dialogs/TFormStudyData.h"
#include "dialogs/TFrameHome.h"
#include "platform/Folders.h"
#include "platform/RemovableDrives.h"
#include "signal/TSignal.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiStudy.h"
#include "views/TFormUserSTMeasure.h"

namespace {

using namespace zazudi;
namespace fs = std::filesystem;

constexpr int kSkipped = 77;
// MIT-BIH record 101 at the card's 250 Hz: 650,000 samples at 360 Hz make these frames.
constexpr int kCardFrames = 451389;
// The patient events the card holds, in seconds from its start.
constexpr const char* kCardEvents = "120,600,1500";
constexpr int kCardEventCount = 3;
// A walk that has not ended by then is stuck in front of some window.
constexpr int kWalkLimitMs = 120000;

// The user's folders below the walk's own root, but the catalogues of the build.
class WalkFolders : public platform::RootedFolders {
public:
    explicit WalkFolders(const fs::path& root) : RootedFolders(root, ZAZUDI_PROGRAM_DIR) {}
    fs::path resourceFolder() const override { return ZAZUDI_PROGRAM_DIR; }
};

struct Patient {
    const char* surname;
    const char* name;
    const char* birthDate;  // as the language's users write it
    const char* weight;
    const char* height;
    const char* phone;
    const char* city;
};

Patient patientFor(const std::string& language) {
    if (language == "en") return {"Smith-Whitaker", "Eleanor", "25/07/1971", "64", "168", "+44 20 7946 0958", "London"};
    return {"Pérez Gómez", "Ana María", "25/07/1971", "64", "168", "+34 912 345 678", "Alcalá de Henares"};
}

// The person at the keyboard: every tick looks at the window in front; a window newly in front gets
// a few ticks to paint before its picture is taken and it is answered. Answers are posted, never
// given inside the tick: a click that opens a modal dialog runs that dialog's loop, inside which
// the next ticks come.
class Walker : public QObject {
public:
    Walker(app::TMainForm& form, fs::path pictures, std::string language, fs::path card)
        : form_(form), pictures_(std::move(pictures)), language_(std::move(language)), card_(std::move(card)),
          log_(pictures_ / (language_ + "-walk.txt")) {
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    }

    void start() {
        clock_.start();
        timer_.start(100);
    }
    const std::vector<std::string>& faults() const { return faults_; }

private:
    void note(const std::string& line) {
        log_ << line << '\n';
        log_.flush();
        std::printf("[%s] %s\n", language_.c_str(), line.c_str());
        std::fflush(stdout);
    }
    void fault(const std::string& what) {
        faults_.push_back(what);
        note("FAULT: " + what);
    }
    void picture(QWidget& widget, const std::string& what) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", ++pictureCount_);
        const fs::path file = pictures_ / (language_ + "-" + number + "-" + what + ".png");
        if (!widget.grab().save(QString::fromStdString(file.string()))) fault("no picture " + file.string());
        note("picture " + file.filename().string() + " (" + widget.windowTitle().toStdString() + ")");
    }
    void later(std::function<void()> action) { QTimer::singleShot(0, this, std::move(action)); }
    void click(QAbstractButton* button) {
        QPointer<QAbstractButton> target(button);
        later([target] {
            if (target) QTest::mouseClick(target, Qt::LeftButton);
        });
    }
    static void type(QLineEdit* edit, const char* text) {
        edit->setFocus();
        // Key by key as a keyboard sends them; QTest's own typing knows ASCII keys only.
        for (const QChar character : QString::fromUtf8(text)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(edit, &release);
        }
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    void tick() {
        if (clock_.elapsed() > kWalkLimitMs) {
            QWidget* front = QApplication::activeModalWidget();
            fault("the walk stopped in front of " +
                  (front ? front->objectName().toStdString() : std::string("the main window")));
            if (front) picture(*front, "stuck");
            std::fflush(stdout);
            ::_exit(1);
        }
        QWidget* front = QApplication::activeModalWidget();
        if (front != front_) {
            front_ = front;
            settle_ = 5;
            return;
        }
        if (settle_ > 0) {
            --settle_;
            return;
        }
        if (!front) {
            mainWindow();
            return;
        }
        if (!front->property("walked").toBool()) {
            front->setProperty("walked", true);
            answer(*front);
        } else {
            keepWatching(*front);
        }
    }

    void mainWindow() {
        if (!roadStarted_) {
            roadStarted_ = true;
            picture(form_, "main-window");
            note("New study");
            click(form_.frameHome()->sButtonNew());
            return;
        }
        // Between two dialogs of the road the window is in front for a moment; the study shows last.
        if (!form_.activeStudy() || ++studyTicks_ < 20 || finished_) return;
        finished_ = true;
        picture(form_, "study-open");
        checkTheStudy();
        later([this] { form_.close(); });
    }

    void answer(QWidget& front) {
        if (auto* box = qobject_cast<QMessageBox*>(&front)) {
            note("message: " + box->text().toStdString());
            if (box->icon() == QMessageBox::Critical) fault("an error was shown: " + box->text().toStdString());
            picture(*box, "message");
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) == QMessageBox::YesRole) chosen = button;
            for (QAbstractButton* button : box->buttons())
                if (!chosen && box->buttonRole(button) == QMessageBox::AcceptRole) chosen = button;
            if (!chosen) chosen = box->buttons().value(0);
            note("answered " + chosen->text().toStdString());
            click(chosen);
        } else if (auto* data = dynamic_cast<dialogs::TFormStudyData*>(&front)) {
            picture(*data, "study-data");
            // Typed from a posted answer: a field that refuses its text shows a box, whose loop the
            // ticks must reach.
            later([this, data = QPointer<dialogs::TFormStudyData>(data)] {
                const Patient patient = patientFor(language_);
                for (const auto& [edit, text] : {std::pair{data->edSurname, patient.surname},
                                                 {data->edName, patient.name},
                                                 {data->dtBirthDate, patient.birthDate},
                                                 {data->edPatientWeight, patient.weight},
                                                 {data->edPatientHeight, patient.height},
                                                 {data->edPhoneNumber, patient.phone},
                                                 {data->edCity, patient.city}}) {
                    if (!data) return;
                    type(edit, text);
                }
                if (!data) return;
                data->cbGender->setCurrentIndex(data->cbGender->count() - 1);
                picture(*data, "study-data-typed");
                note("birth date field shows " + data->dtBirthDate->text().toStdString());
                click(data->btOK);
            });
        } else if (auto* acquire = dynamic_cast<acquisition::TFormAcquire*>(&front)) {
            picture(*acquire, "acquisition");
            click(acquire->btStart);
        } else if (auto* events = dynamic_cast<acquisition::TFormDumpRecorderEvents*>(&front)) {
            picture(*events, "events-download");
            click(events->btYes);
        } else if (auto* clear = dynamic_cast<acquisition::TFormClearRecorder*>(&front)) {
            picture(*clear, "card-clearing");
            if (clear->btNo->isDefault() || clear->btNo->hasFocus()) note("the clearing question defaults to No");
            click(clear->btYes);
        } else if (auto* preProcess = dynamic_cast<dialogs::TFormPreProcess*>(&front)) {
            picture(*preProcess, "pre-processing");
            preProcess->checkDenoise->click();
            click(preProcess->btStart);
        } else if (auto* process = dynamic_cast<dialogs::TFormProcess*>(&front)) {
            picture(*process, "processing");
            click(process->btStart);
        } else if (auto* measure = dynamic_cast<views::TFormUserSTMeasure*>(&front)) {
            picture(*measure, "st-measure");
            click(measure->btCancel);
        } else {
            fault("a window the road does not show: " + front.objectName().toStdString());
            picture(front, "unexpected");
            later([dialog = QPointer<QDialog>(qobject_cast<QDialog*>(&front))] {
                if (dialog) dialog->reject();
            });
        }
    }

    // A dialog that works on after its answer: its picture once while it works; pre-processing
    // leaves "Continuar" to the user once its copy is written.
    void keepWatching(QWidget& front) {
        if (front.property("watched").toBool()) return;
        if (auto* preProcess = dynamic_cast<dialogs::TFormPreProcess*>(&front)) {
            if (!preProcess->btContinue->isEnabled() || preProcess->isBusy()) return;
            front.setProperty("watched", true);
            picture(*preProcess, "pre-processing-done");
            click(preProcess->btContinue);
            return;
        }
        if (dynamic_cast<acquisition::TFormAcquire*>(&front) || dynamic_cast<dialogs::TFormProcess*>(&front)) {
            front.setProperty("watched", true);
            picture(front, dynamic_cast<dialogs::TFormProcess*>(&front) ? "processing-running" : "acquisition-copying");
        }
    }

    void checkTheStudy() {
        study::TZazudiStudy* study = form_.activeStudy();
        const int frames = study->signal->getSampleCount();
        const int beats = study->beatList->getCount();
        const int events = study->eventList ? study->eventList->getCount() : 0;
        note("study open: " + std::to_string(frames) + " frames, " + std::to_string(beats) + " beats, " +
             std::to_string(events) + " events");
        if (frames != kCardFrames) fault("the study holds " + std::to_string(frames) + " frames of the card's " +
                                         std::to_string(kCardFrames));
        // The record's reference counts 1865 beats.
        if (beats < 1800 || beats > 1950) fault("the study holds " + std::to_string(beats) + " beats");
        if (events < kCardEventCount) fault("the card's patient events are not in the study");
        database::StudyData record;
        if (!form_.database().firstStudy(record) || record.status != database::PROCESSED_STUDY)
            fault("the study is not stored processed");
        std::error_code error;
        if (fs::exists(card_ / "ZAZUDI.ECG", error)) fault("the card was not erased");
    }

    app::TMainForm& form_;
    fs::path pictures_;
    std::string language_;
    fs::path card_;
    std::ofstream log_;
    QTimer timer_;
    QElapsedTimer clock_;
    QPointer<QWidget> front_;
    int settle_ = 0;
    int pictureCount_ = 0;
    int studyTicks_ = 0;
    bool roadStarted_ = false;
    bool finished_ = false;
    std::vector<std::string> faults_;
};

// One walk, in a process of its own: Qt's locale and the interface language come from the
// environment, as on the user's desktop.
int walkInLanguage(const std::string& language, const fs::path& root, const fs::path& pictures,
                   const fs::path& cardRoot) {
    const std::string locale = language == "en" ? "en_GB.UTF-8"
                               : language == "it" ? "it_IT.UTF-8"
                               : language == "pt" ? "pt_PT.UTF-8"
                                                  : "es_ES.UTF-8";
    ::setenv("LC_ALL", locale.c_str(), 1);
    ::setenv("LANG", locale.c_str(), 1);
    ::unsetenv("LANGUAGE");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::setFolders(std::make_shared<WalkFolders>(root));
    // The workstation's own provider, over the kernel's mount table of this namespace.
    platform::setRemovableDrives(std::make_shared<platform::SystemRemovableDrives>());

    app::StartUpServices services = app::workstationServices();
    std::vector<std::string> faults = {"the main window never showed"};
    services.runLoop = [&](QWidget& mainWindow) {
        auto& form = dynamic_cast<app::TMainForm&>(mainWindow);
        // The size of a small laptop's screen, which the offscreen platform lacks.
        form.resize(1366, 768);
        form.show();
        Walker walker(form, pictures, language, cardRoot);
        walker.start();
        QApplication::exec();
        faults = walker.faults();
    };
    static char program[] = "quenalt-zazudi";
    char* argv[] = {program, nullptr};
    int argc = 1;
    app::runApplication(argc, argv, std::move(services));
    return faults.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: zazudi-card-walk PICTURES [LANGUAGE...]\n", stderr);
        return 2;
    }
    const fs::path pictures = fs::absolute(argv[1]);
    std::vector<std::string> languages(argv + 2, argv + argc);
    if (languages.empty()) languages = {"es", "en"};
    if (const auto missing = test::missingSharedRecords()) {
        std::printf("%s: %s\n", test::sharedRecordsRequired() ? "FAILED" : "skipped", missing->c_str());
        return test::sharedRecordsRequired() ? 1 : kSkipped;
    }
    fs::create_directories(pictures);
    char work[] = "/tmp/zazudi-card-walk-XXXXXX";
    if (!::mkdtemp(work)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path card = fs::path(work) / "card";
    const int converted = test::runProgram({"python3", (test::sharedFolder() / "tools" / "wfdb2card.py").string(),
                                            test::mitdbRecord("101").string() + ".hea", "--rate", "250", "--events",
                                            kCardEvents, "--out", card.string(), "-q"});
    int result = 0;
    std::string why;
    if (converted != 0 || !fs::exists(card / "ZAZUDI.ECG")) {
        std::puts("FAILED: the shared record 101 could not be converted to a card");
        result = 1;
    } else if (!test::enterCardNamespace(why)) {
        std::printf("skipped: this machine allows no mount namespace for the card: %s\n", why.c_str());
        result = kSkipped;
    } else {
        for (const std::string& language : languages) {
            const test::CardMount mounted(card / "ZAZUDI.ECG");
            std::fflush(stdout);
            const pid_t child = ::fork();
            if (child == 0) ::_exit(walkInLanguage(language, fs::path(work) / language, pictures, mounted.root()));
            int status = 0;
            const bool passed = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                                WEXITSTATUS(status) == 0;
            std::printf("walk in %s: %s\n", language.c_str(), passed ? "passed" : "FAILED");
            if (!passed) result = 1;
        }
    }
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return result;
}
