/*
 * Drives the processing dialog over a synthetic ECG study and checks what is left in the dialog,
 * the study and the database. Each test makes a study, hands it to a dialog and lets a callback
 * play the user. The callback goes through a scripted runner when no run is under way, or through
 * the dialog's own modal loop, where zero timers act while a run is busy. Scripted prompts catch
 * message boxes, so an unwanted one shows up in their list.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>

#include "ClusterTestSupport.h"
#include "AnsweredRun.h"
#include "ScriptedPrompts.h"
#include "WorkflowTestSupport.h"
#include "beats/TBeatList.h"
#include "components/TLinearEcgDisplay.h"
#include "database/StudyData.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/TFormProcess.h"
#include "platform/Prompts.h"

namespace zazudi::dialogs {
namespace {

// A beat a second on every channel: a narrow QRS with a small S wave, flat elsewhere.
signed char heartbeat(int, int frame) {
    // t counts frames from the peak, so each beat peaks 100 frames into its second. At t = 0 the
    // value rounds to 80 and at t = 6 to -20, both within a signed char. The curves already round
    // to 0 at the limits -8 and 12, so the cut leaves no step.
    const double t = frame % 250 - 100;
    if (t < -8 || t > 12) return 0;
    return static_cast<signed char>(std::lround(80.0 * std::exp(-t * t / 5.0) - 20.0 * std::exp(-(t - 6) * (t - 6) / 5.0)));
}

// Length of the longer studies in units of 4096 frames: 12 * 4096 = 49152 frames, about 197 beats.
// Tests that act in the middle of a run need it still busy when their timers fire.
constexpr int kBlocks = 12;

// makeStudy comes first in every test: run, exec and reopened use study_, which is null until
// then.
class TFormProcessTest : public testing::Test {
protected:
    study::TZazudiStudy& makeStudy(int frames) {
        study_ = &db_.createStudy(250, frames, heartbeat, "2.1");
        // Processed as the roads process it: acquired, its recording stored.
        study_->status = database::ACQUIRED_STUDY;
        db_.database().saveStudy(*study_);
        return *study_;
    }

    // Shown through a scripted runner whose single answer is the test's.
    int run(TFormProcess& dialog, std::function<void(TFormProcess&)> user) {
        dialog.setStudy(study_);
        return test::runAnswered(dialog, std::move(user));
    }

    // Shown through the dialog's own modal loop, the user acting from inside it.
    int exec(TFormProcess& dialog, std::function<void()> user) {
        const ScopedModalRunner scope(std::make_shared<ExecModalRunner>());
        dialog.setStudy(study_);
        // Queued before runModal, which blocks until the dialog ends; the timer fires once that
        // loop is running.
        QTimer::singleShot(0, &dialog, user);
        return runModal(dialog);
    }

    // The study as the database stored it at the last save.
    study::TZazudiStudy& reopened() {
        // Read before the close, because the id is what openStudy needs to find the study again.
        // Tests go on with the returned reference, since study_ changes here.
        const std::int32_t id = study_->studyID;
        db_.database().closeStudy(study_);
        study_ = db_.database().openStudy(id);
        return *study_;
    }

    test::WorkflowDatabase db_;
    test::RRLabels rrLabels_;
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts promptsScope_{prompts_};
    study::TZazudiStudy* study_ = nullptr;
};

// A close keeps every parameter that reads as a valid value, in the analyses' form; a text that does
// not (a word, a number the user's format reads in two ways) leaves the study's own value in place.
TEST_F(TFormProcessTest, EveryCloseWritesTheValidParametersAndSavesTheStudy) {
    makeStudy(2500);
    TFormProcess dialog(nullptr, db_.database(), nullptr);
    const int result = run(dialog, [](TFormProcess& d) {
        d.fields[ProcessForm::tachycardia]->setText(QStringLiteral("abc"));
        // The default format groups thousands with a comma and marks decimals with a point, so
        // "4,5" is no clear number while "2.5" is.
        d.fields[ProcessForm::bradycardia]->setText(QStringLiteral("4,5"));
        d.fields[ProcessForm::pause]->setText(QStringLiteral("2.5"));
        d.fields[ProcessForm::stElevation]->setText(QStringLiteral("1.5"));
        d.close();
    });
    EXPECT_EQ(result, TFormProcess::kCancel);
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{});
    study::TZazudiStudy& stored = reopened();
    EXPECT_EQ(stored.analysisParams.at("arrhythmia/tachycardiaBPMLimit"), "120");
    EXPECT_EQ(stored.analysisParams.at("arrhythmia/bradycardiaBPMLimit"), "60");
    EXPECT_EQ(stored.analysisParams.at("arrhythmia/pauseInterval"), "2.5");
    EXPECT_EQ(stored.analysisParams.at("ST/elevationLimit"), "1.5");
    EXPECT_EQ(stored.analysisParams.at("ST/depressionLimit"), "1");
}

TEST_F(TFormProcessTest, ShowingTakesTheStudysParameterOverTheSettingUnlessEmpty) {
    makeStudy(2500);
    study_->analysisParams["ST/depressionLimit"] = "";
    study_->analysisParams["ST/elevationLimit"] = "0.5";
    TFormProcess dialog(nullptr, db_.database(), nullptr);
    run(dialog, [](TFormProcess& d) {
        EXPECT_EQ(d.fields[ProcessForm::stDepression]->text(), "1");
        EXPECT_EQ(d.fields[ProcessForm::stElevation]->text(), "0.5");
        EXPECT_EQ(d.fields[ProcessForm::normalRRRatio]->text(), "95");
        EXPECT_EQ(d.fields[ProcessForm::wideQRSInterval]->text(), "120");
        d.reject();
    });
}

TEST_F(TFormProcessTest, WithoutASystemTrayTheBackgroundButtonIsOff) {
    makeStudy(2500);
    TFormProcess dialog(nullptr, db_.database(), nullptr);
    run(dialog, [](TFormProcess& d) {
        // Compared with Qt's own answer, so the test holds on desktops with and without a tray;
        // the offscreen platform adds a case with a fixed expectation.
        EXPECT_EQ(d.btBackground->isEnabled(), QSystemTrayIcon::isSystemTrayAvailable());
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            EXPECT_FALSE(d.btBackground->isEnabled());
        }
        d.reject();
    });
}

TEST_F(TFormProcessTest, SelectionOnTenSecondsHighlightsOneToNine) {
    makeStudy(2500);
    TFormProcess dialog(nullptr, db_.database(), nullptr);
    run(dialog, [](TFormProcess& d) {
        EXPECT_TRUE(d.rbSelect24->isChecked());
        EXPECT_FALSE(d.rbSelect48->isEnabled());
        EXPECT_FALSE(d.btSelectEnd->isEnabled());
        // 2500 frames at 250 a second make 10 seconds, and the first selection leaves out one
        // second at each end. Going back to the whole recording resets the highlight end to 0.
        d.rbSelection->click();
        EXPECT_TRUE(d.btSelectEnd->isEnabled());
        EXPECT_EQ(d.ecgDisplay->state().highlightStart, 1.0);
        EXPECT_EQ(d.ecgDisplay->state().highlightEnd, 9.0);
        d.rbSelect24->click();
        EXPECT_EQ(d.ecgDisplay->state().highlightEnd, 0.0);
        EXPECT_FALSE(d.btSeekStart->isEnabled());
        d.reject();
    });
}

// Starting is stricter than closing: a close passes over an unreadable text, a start refuses it
// with a message and leaves the beat list empty. Exactly one message also shows that the reject
// afterwards adds none.
TEST_F(TFormProcessTest, AnInvalidFieldStopsTheStartWithItsMessage) {
    makeStudy(kBlocks * 4096);
    TFormProcess dialog(nullptr, db_.database(), nullptr);
    run(dialog, [this](TFormProcess& d) {
        d.fields[ProcessForm::bradycardia]->setText(QStringLiteral("sesenta"));
        d.btStart->click();
        EXPECT_FALSE(d.isBusy());
        EXPECT_EQ(study_->beatList->getCount(), 0);
        EXPECT_TRUE(d.btStart->isEnabled());
        d.reject();
    });
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{"«sesenta» no es un número. Escriba, por ejemplo, 1,234.5."});
}

struct RunCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Acts between two blocks of the run.
    std::function<void(TFormProcess&)> duringTheRun;
    int result;
};

class TFormProcessRuns : public TFormProcessTest, public testing::WithParamInterface<RunCase> {};

TEST_P(TFormProcessRuns, EndWithTheResultTheUserLeft) {
    makeStudy(kBlocks * 4096);
    const RunCase& row = GetParam();
    TFormProcess dialog(nullptr, db_.database(), nullptr);
    const int result = exec(dialog, [&dialog, &row] {
        // Queued before the click, so that it is already waiting when the run first lets events
        // through. Queued after a click that ran to the end, it would find the dialog no longer
        // busy.
        QTimer::singleShot(0, &dialog, [&dialog, &row] {
            ASSERT_TRUE(dialog.isBusy());
            row.duringTheRun(dialog);
            // Whatever was asked, the dialog stays with its run.
            EXPECT_TRUE(dialog.isVisible());
        });
        dialog.btStart->click();
    });
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{});
    EXPECT_FALSE(dialog.isBusy());
    // Expected of the cancelled rows too: a run stopped midway still leaves beats in the list.
    EXPECT_GT(study_->beatList->getCount(), 0);
    // Checked before reopened() closes the study: by then the display no longer points at a
    // signal.
    EXPECT_EQ(dialog.ecgDisplay->state().signal, nullptr);
    EXPECT_EQ(reopened().analysisParams.at("arrhythmia/tachycardiaBPMLimit"), "120");
}

// Only the run left alone ends with kOk. Each request to leave, accept() included, counts as a
// cancel.
INSTANTIATE_TEST_SUITE_P(
    User, TFormProcessRuns,
    testing::Values(RunCase{"ToItsEnd", [](TFormProcess&) {}, TFormProcess::kOk},
                    RunCase{"Cancelled", [](TFormProcess& d) { d.btCancel->click(); }, TFormProcess::kCancel},
                    RunCase{"CloseBox", [](TFormProcess& d) { d.close(); }, TFormProcess::kCancel},
                    RunCase{"Escape", [](TFormProcess& d) { d.reject(); }, TFormProcess::kCancel},
                    RunCase{"AcceptedFromOutside", [](TFormProcess& d) { d.accept(); }, TFormProcess::kCancel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TFormProcessTest, TheTrayRestoresBothWindowsInTheMiddleOfARunWhoseLoopStaysAlive) {
    makeStudy(kBlocks * 4096);
    // Declared before the dialog that is given its address, so it is destroyed after it.
    QWidget mainWindow;
    mainWindow.show();
    TFormProcess dialog(nullptr, db_.database(), &mainWindow);
    bool hiddenMidRun = false;
    bool restoredMidRun = false;
    const int result = exec(dialog, [&] {
        QTimer::singleShot(0, &dialog, [&] {
            // The handler is called directly: the button is disabled where there is no system
            // tray, and click() on a disabled button does nothing.
            dialog.btBackgroundClick();
            hiddenMidRun = dialog.isBusy() && !dialog.isVisible() && !mainWindow.isVisible() && dialog.isInBackground();
            QTimer::singleShot(0, &dialog, [&] {
                restoredMidRun = dialog.isBusy();
                dialog.trayIconClick();
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_TRUE(mainWindow.isVisible());
                EXPECT_FALSE(dialog.isInBackground());
            });
        });
        dialog.btStart->click();
    });
    // Both flags start as false, so a timer that never fired fails here.
    EXPECT_TRUE(hiddenMidRun);
    EXPECT_TRUE(restoredMidRun);
    // Hiding a dialog normally ends the loop of QDialog::exec; kOk shows that this run still went
    // through to its end.
    EXPECT_EQ(result, TFormProcess::kOk);
    EXPECT_FALSE(dialog.trayIcon->isVisible());
}

TEST_F(TFormProcessTest, ARunLeftInTheBackgroundBringsBothWindowsBackAtItsEnd) {
    makeStudy(3 * 4096);
    QWidget mainWindow;
    mainWindow.show();
    TFormProcess dialog(nullptr, db_.database(), &mainWindow);
    const int result = exec(dialog, [&] {
        // Nothing in the test restores the windows, so the end of the run has to do it. The 3 *
        // 4096 = 12288 frames must still last long enough for this one timer to fire.
        QTimer::singleShot(0, &dialog, [&] { dialog.btBackgroundClick(); });
        dialog.btStart->click();
    });
    EXPECT_EQ(result, TFormProcess::kOk);
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_FALSE(dialog.isInBackground());
}

} // namespace
} // namespace zazudi::dialogs
