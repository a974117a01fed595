/*
 * Runs the pre-processing dialog on a generated ECG study with a new recording file as output. The
 * fixture owns the output and gives it to the dialog with the study in run(), which shows the
 * dialog with the test's lambda acting as the user. The tests check the number the dialog answers,
 * the frames that reached the output, and the state of options, gains, status line and stored
 * mains choice. Actions in the middle of the copy are queued as timers before Save is clicked,
 * because that click returns only when the copy has ended.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "AnsweredRun.h"
#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "WorkflowTestSupport.h"
#include "components/TLinearEcgDisplay.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/TFormPreProcess.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"
#include "platform/WindowPreferences.h"
#include "signal/TChannel.h"
#include "signal/TSignal.h"

namespace zazudi::dialogs {
namespace {

using Result = PreProcessForm::Result;

// Three full blocks and a short one, 12388 frames in all: a complete copy has to write the last
// 100 too, and a stopped one ends at a block's edge.
constexpr int kFrames = 3 * 4096 + 100;

// A sawtooth from -100 to 99, within the range of signed char. Channel 0 starts at -100, climbs by
// 5 a frame and is back at -100 at frame 40; channel 1 starts 13 higher, at -87, so the channels
// differ.
signed char ramp(int channel, int frame) { return static_cast<signed char>((frame * 5 + channel * 13) % 200 - 100); }

platform::RegistryIniFile settings() {
    return platform::RegistryIniFile(platform::RegistryStore::currentUser(), platform::WindowPreferences::kApplicationKey);
}

// The default tells a value that was never stored from one stored as an empty string, which one
// test expects.
std::string storedNotchFilter() {
    return settings().readString(PreProcessForm::kSection, PreProcessForm::kNotchFilterValue, "(none)");
}

// The dialog over a study of a few blocks and a new recording file, shown through a scripted runner
// whose single answer is the test's.
class TFormPreProcessTest : public testing::Test {
protected:
    // The order is fixed: the recording file is created for the study, and then opened by the
    // number that gave. study_ only points at the study createStudy() returned.
    void SetUp() override {
        study_ = &db_.createStudy(250, kFrames, ramp, "3.1");
        fileNumber_ = db_.database().createEcgFile(*study_);
        output_ = db_.database().openEcgFile(fileNumber_);
    }
    // The output goes back through the database while db_ is still alive, instead of being left to
    // the pointer's destructor.
    void TearDown() override { db_.database().releaseSignal(output_); }

    // Both setters come before each showing, as the dialog closes at once when it has no output.
    // study_ is read at the call, so a test may put another study there first.
    int run(TFormPreProcess& dialog, std::function<void(TFormPreProcess&)> user) {
        dialog.setStudy(study_);
        dialog.setOutputSignal(output_.get());
        return test::runAnswered(dialog, std::move(user));
    }

    test::WorkflowDatabase db_;
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts promptsScope_{prompts_};
    study::TZazudiStudy* study_ = nullptr;
    std::int32_t fileNumber_ = 0;
    std::unique_ptr<signal::TSignal> output_;
};

// One way of leaving the dialog. The result is the plain number the modal run returns: 5 for
// Continue with nothing saved, 1 for Continue after saving, 2 for Cancel or closing.
struct ResultCase {
    const char* name;
    std::function<void(TFormPreProcess&)> user;
    int result;
    int framesWritten;
};

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in a second Test base.
class TFormPreProcessResults : public TFormPreProcessTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(TFormPreProcessResults, AnswersAsTheUserLeftIt) {
    TFormPreProcess dialog(nullptr, db_.database());
    EXPECT_EQ(run(dialog, GetParam().user), GetParam().result);
    EXPECT_EQ(output_->getSampleCount(), GetParam().framesWritten);
    EXPECT_FALSE(dialog.isBusy());
    EXPECT_FALSE(dialog.isVisible());
    // The preview let go of the chain the close discarded.
    EXPECT_EQ(dialog.ecgDisplay->state().signal, nullptr);
}

// A click that arrives between the blocks of the copy.
void duringTheCopy(std::function<void()> action) { QTimer::singleShot(0, action); }

INSTANTIATE_TEST_SUITE_P(
    Buttons, TFormPreProcessResults,
    testing::Values(
        ResultCase{"ContinueStraightAway", [](TFormPreProcess& d) { d.btContinue->click(); }, 5, 0},
        ResultCase{"ContinueAfterChangingOptions",
                   [](TFormPreProcess& d) {
                       // Changed options alone write nothing: without Save the output stays empty
                       // and the answer is the same 5.
                       d.checkInvert[0]->click();
                       d.checkDenoise->click();
                       d.btContinue->click();
                   },
                   5, 0},
        ResultCase{"SaveThenContinue",
                   [](TFormPreProcess& d) {
                       d.btStart->click();
                       d.btContinue->click();
                   },
                   1, kFrames},
        ResultCase{"SaveThenCancel",
                   [](TFormPreProcess& d) {
                       // Cancel after a finished save still answers 2, and the frames already
                       // written stay in the output.
                       d.btStart->click();
                       d.btCancel->click();
                   },
                   2, kFrames},
        ResultCase{"CancelWhileWriting",
                   [](TFormPreProcess& d) {
                       // Queued before the click that starts the copy. The timer fires when the
                       // copy lets events through, and the copy stops with one block written: 4096
                       // of 12388 frames.
                       duringTheCopy([&d] { d.btCancel->click(); });
                       d.btStart->click();
                   },
                   2, 4096},
        ResultCase{"CloseBoxWhileWriting",
                   [](TFormPreProcess& d) {
                       duringTheCopy([&d] {
                           EXPECT_TRUE(d.isBusy());
                           d.close();
                           // Still open: the copy goes on under the dialog until the block in hand is written.
                           EXPECT_TRUE(d.isVisible());
                           // The preview must keep its signal while the copy runs; it is let go
                           // only by the real close, which the test body checks afterwards.
                           EXPECT_NE(d.ecgDisplay->state().signal, nullptr);
                       });
                       d.btStart->click();
                   },
                   2, 4096},
        ResultCase{"EscapeWhileWriting",
                   [](TFormPreProcess& d) {
                       // QDialog turns the Escape key into reject(), so calling it takes the same
                       // path.
                       duringTheCopy([&d] { d.reject(); });
                       d.btStart->click();
                   },
                   2, 4096},
        ResultCase{"CloseBoxWhenReady", [](TFormPreProcess& d) { d.close(); }, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TFormPreProcessTest, CancelIsOfferedOnlyOnceSavingStarted) {
    TFormPreProcess dialog(nullptr, db_.database());
    run(dialog, [](TFormPreProcess& d) {
        EXPECT_FALSE(d.btCancel->isEnabled());
        EXPECT_TRUE(d.btStart->isEnabled());
        EXPECT_TRUE(d.cbPacemaker->isEnabled());
        // Returns with the copy finished, so what follows is the state after saving: the options
        // are locked because the file is written, while the gain fields can still be used.
        d.btStart->click();
        EXPECT_TRUE(d.btCancel->isEnabled());
        EXPECT_FALSE(d.btStart->isEnabled());
        EXPECT_FALSE(d.checkInvert[1]->isEnabled());
        EXPECT_TRUE(d.edCurrGainChannel[1]->isEnabled());
        d.btContinue->click();
    });
}

TEST_F(TFormPreProcessTest, GainFieldsReadTheUsersFormatAndTurnPinkOnNonsense) {
    TFormPreProcess dialog(nullptr, db_.database());
    run(dialog, [this](TFormPreProcess& d) {
        QLineEdit* field = d.edCurrGainChannel[2];
        EXPECT_EQ(field->text(), "4.00");
        // Selecting everything first makes insert() replace the text; otherwise the digits would
        // be added to 4.00.
        field->selectAll();
        field->insert(QStringLiteral("4.5"));
        // An accepted gain goes at once both to the study's own channel and to the signal the
        // preview draws.
        EXPECT_DOUBLE_EQ(study_->signal->getChannel(2)->getMaximum(), 4.5);
        EXPECT_DOUBLE_EQ(d.ecgDisplay->state().signal->getChannel(2)->getMaximum(), 4.5);
        // A negative number, one too small, and a comma where a point is expected. Each turns the
        // field pink and leaves the last good gain, 4.5, on the channel.
        for (const char* nonsense : {"-2", "0.001", "4,5"}) {
            field->selectAll();
            field->insert(QString::fromUtf8(nonsense));
            EXPECT_EQ(field->palette().color(QPalette::Base), QColor(255, 168, 211)) << nonsense;
            EXPECT_DOUBLE_EQ(study_->signal->getChannel(2)->getMaximum(), 4.5) << nonsense;
        }
        d.btGainReset->click();
        EXPECT_EQ(field->text(), "4.00");
        EXPECT_NE(field->palette().color(QPalette::Base), QColor(255, 168, 211));
        d.btContinue->click();
    });
}

TEST_F(TFormPreProcessTest, TheMainsChoiceIsReadAtCreationAndStoredAtEveryClose) {
    // Written before the dialog is built, since the constructor is where the setting is read.
    settings().writeString(PreProcessForm::kSection, PreProcessForm::kNotchFilterValue, "60hz");
    TFormPreProcess dialog(nullptr, db_.database());
    EXPECT_TRUE(dialog.rbNotch60hz->isChecked());
    EXPECT_FALSE(dialog.rbNotch50hz->isChecked());
    run(dialog, [](TFormPreProcess& d) {
        // The mains frequency can be chosen only while the filter box is ticked, although the
        // stored choice is already shown.
        EXPECT_FALSE(d.rbNotch50hz->isEnabled());
        d.checkDenoise->click();
        EXPECT_TRUE(d.rbNotch50hz->isEnabled());
        d.rbNotch50hz->click();
        d.btContinue->click();
    });
    // Stored by the close, with the dialog still alive.
    EXPECT_EQ(storedNotchFilter(), "50hz");

    // A value that fits neither button leaves both unchecked, and the close then stores an empty
    // string over it.
    settings().writeString(PreProcessForm::kSection, PreProcessForm::kNotchFilterValue, "55hz");
    TFormPreProcess other(nullptr, db_.database());
    EXPECT_FALSE(other.rbNotch50hz->isChecked());
    EXPECT_FALSE(other.rbNotch60hz->isChecked());
    run(other, [](TFormPreProcess& d) { d.btContinue->click(); });
    EXPECT_EQ(storedNotchFilter(), "");
}

TEST_F(TFormPreProcessTest, APacemakerTickWithoutSavingStaysOnTheStudy) {
    TFormPreProcess dialog(nullptr, db_.database());
    const int result = run(dialog, [](TFormPreProcess& d) {
        // The tick goes straight to the study's signal, not through the saved file, so it holds
        // even though the dialog answers that nothing was saved.
        d.cbPacemaker->click();
        d.btContinue->click();
    });
    EXPECT_EQ(result, static_cast<int>(Result::ignore));
    EXPECT_TRUE(study_->signal->getPacemaker());
}

TEST_F(TFormPreProcessTest, ASecondShowingUnticksTheBoxes) {
    TFormPreProcess dialog(nullptr, db_.database());
    run(dialog, [](TFormPreProcess& d) {
        d.checkInvert[1]->click();
        d.checkClear[0]->click();
        d.cbPacemaker->click();
        d.btContinue->click();
    });
    run(dialog, [](TFormPreProcess& d) {
        EXPECT_FALSE(d.checkInvert[1]->isChecked());
        EXPECT_FALSE(d.checkClear[0]->isChecked());
        EXPECT_FALSE(d.cbPacemaker->isChecked());
        // The options behind the boxes must be reset as well: an invert flag left over would
        // change the samples while its box looks unticked.
        EXPECT_FALSE(d.form().options().invert[1]);
        d.btContinue->click();
    });
}

// The status line is compared in full, so these two texts must match the dialog's letter for
// letter.
const char* const kUnchanged =
    "Ninguna opción cambia el ECG: presione <Continuar> para seguir adelante con el ECG tal como se grabó.";
const char* const kModified = "Presione <Guardar> si desea guardar el ECG modificado, o <Continuar> para seguir adelante.";

// A 360 Hz recording has no mains filter: the box cannot be ticked, and says why; the recording
// is not called modified, before or after.
TEST_F(TFormPreProcessTest, FilterIsOfferedOnlyAtTheRatesItHas) {
    // Takes the place of the study from SetUp() before run() passes it on.
    study_ = &db_.createStudy(360, kFrames, ramp, "3.1");
    TFormPreProcess dialog(nullptr, db_.database());
    run(dialog, [](TFormPreProcess& d) {
        EXPECT_FALSE(d.checkDenoise->isEnabled());
        EXPECT_EQ(d.checkDenoise->toolTip().toStdString(), "El filtro de red es para grabaciones de 100 y 250 Hz.");
        EXPECT_EQ(d.lbStatus->text().toStdString(), kUnchanged);
        // Unlike click(), setChecked() works on a disabled box, so the dialog's own refusal is
        // reached. It gives the single prompt counted below.
        d.checkDenoise->setChecked(true);  // as a script could: refused, and unticked again
        EXPECT_FALSE(d.checkDenoise->isChecked());
        EXPECT_EQ(d.lbStatus->text().toStdString(), kUnchanged);
        d.btContinue->click();
    });
    ASSERT_EQ(prompts_->messages().size(), 1u);
    EXPECT_NE(prompts_->messages()[0].find("La señal de 360 Hz no puede filtrarse"), std::string::npos);
}

// The status line calls the ECG modified only while an option changes its samples.
TEST_F(TFormPreProcessTest, TheStatusCallsTheEcgModifiedOnlyWhileAnOptionChangesIt) {
    TFormPreProcess dialog(nullptr, db_.database());
    run(dialog, [](TFormPreProcess& d) {
        const auto status = [&d] { return d.lbStatus->text().toStdString(); };
        EXPECT_EQ(status(), kUnchanged);
        d.checkInvert[1]->setChecked(true);
        EXPECT_EQ(status(), kModified);
        // Each option is undone before the last checks, so the status has to follow the options in
        // force and not remember that something was once changed.
        d.checkInvert[1]->setChecked(false);
        d.checkClear[0]->setChecked(true);
        EXPECT_EQ(status(), kModified);
        d.checkClear[0]->setChecked(false);
        EXPECT_EQ(status(), kUnchanged);
        d.checkDenoise->setChecked(true);
        EXPECT_EQ(status(), kModified);
        d.btContinue->click();
    });
}

TEST_F(TFormPreProcessTest, ShowingWithoutAnOutputClosesWithCancelAndSaysWhy) {
    TFormPreProcess dialog(nullptr, db_.database());
    // Does not go through run(), which would set an output. The script clicks nothing and only
    // reports the result it finds, so the cancel has to come from the dialog itself.
    auto runner = std::make_shared<test::ScriptedModalRunner>();
    runner->answer([](QDialog& shown) { return shown.result(); });
    const ScopedModalRunner scope(runner);
    dialog.setStudy(study_);
    EXPECT_EQ(runModal(dialog), static_cast<int>(Result::cancel));
    ASSERT_EQ(prompts_->messages().size(), 1u);
    EXPECT_NE(prompts_->messages()[0].find("no se determinó la señal de salida"), std::string::npos);
}

} // namespace
} // namespace zazudi::dialogs
