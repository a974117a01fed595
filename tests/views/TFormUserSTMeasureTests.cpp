#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <memory>

#include "EditedStudy.h"
#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "WorkflowTestSupport.h"
#include "dialogs/ModalRunner.h"
#include "platform/Prompts.h"
#include "platform/WindowPreferences.h"
#include "platform/ZazudiError.h"
#include "views/TFormUserSTMeasure.h"

namespace zazudi::views {
namespace {

// The dialog over 120 spike beats, shown through a scripted runner whose one answer is the user's.
class TFormUserSTMeasureTest : public testing::Test {
protected:
    TFormUserSTMeasureTest() : study_(test::regularBeats(120), 2), prompts_(std::make_shared<test::ScriptedPrompts>()),
                               scopedPrompts_(prompts_) {}

    int show(const std::function<void(TFormUserSTMeasure&)>& user) {
        auto runner = std::make_shared<test::ScriptedModalRunner>();
        runner->answer([&](QDialog&) {
            user(dialog_);
            return dialog_.result();
        });
        const dialogs::ScopedModalRunner scope(runner);
        dialog_.setStudy(&study_.study);
        return dialog_.execute();
    }
    bool hasLevel(std::int32_t beat) { return study_.beat(beat).hasMeasure(0, beats::TBeat::StLevel); }

    test::WorkflowDatabase db_;  // an isolated registry
    test::EditedStudy study_;
    std::shared_ptr<test::ScriptedPrompts> prompts_;
    platform::ScopedPrompts scopedPrompts_;
    TFormUserSTMeasure dialog_;
};

TEST_F(TFormUserSTMeasureTest, ARunToTheEndIsAccepted) {
    const int result = show([](TFormUserSTMeasure& dialog) {
        EXPECT_TRUE(dialog.btStart->isEnabled());
        EXPECT_FALSE(dialog.btPause->isEnabled());
        EXPECT_EQ(dialog.lbStatus->text(), "Presione <Iniciar> para comenzar");
        dialog.btStart->click();
        EXPECT_TRUE(dialog.isRunning());
        EXPECT_FALSE(dialog.btCancel->isEnabled());
        dialog.runToEnd();
        EXPECT_EQ(dialog.gaugeProgress->value(), 99);
        EXPECT_EQ(dialog.lbStatus->text(), "Procesamiento finalizado.");
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(dialog_.started);
    EXPECT_TRUE(hasLevel(0));
    EXPECT_TRUE(hasLevel(119));
}

// "Finalizar" halfway: earlier beats new, later ones as they were; Cancel; started.
TEST_F(TFormUserSTMeasureTest, FinalizarHalfway) {
    const int result = show([](TFormUserSTMeasure& dialog) {
        dialog.btStartClick();
        for (int k = 0; k < 60; ++k) dialog.pass()->turn();
        dialog.btStop->click();
        dialog.runToEnd();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(dialog_.started);
    EXPECT_TRUE(hasLevel(59));
    EXPECT_FALSE(hasLevel(60));
}

// "Cancelar" before "Iniciar": nothing measured, not started.
TEST_F(TFormUserSTMeasureTest, CancelarFirstChangesNothing) {
    const int result = show([](TFormUserSTMeasure& dialog) { dialog.btCancel->click(); });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dialog_.started);
    EXPECT_FALSE(hasLevel(0));
}

// Esc and the close box during the pass do nothing; the pass goes on to its end.
TEST_F(TFormUserSTMeasureTest, EscDuringThePassDoesNothing) {
    const int result = show([](TFormUserSTMeasure& dialog) {
        dialog.btStartClick();
        dialog.reject();
        dialog.close();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.isRunning());
        dialog.runToEnd();
    });
    EXPECT_EQ(result, QDialog::Accepted);
}

// Paused, the pass waits; "Continuar" goes on; a paused pass ends on "Finalizar".
TEST_F(TFormUserSTMeasureTest, PauseThenFinalizar) {
    const int result = show([](TFormUserSTMeasure& dialog) {
        dialog.btStartClick();
        dialog.btPause->click();
        EXPECT_EQ(dialog.btPause->text(), "Continuar");
        dialog.runToEnd();
        EXPECT_TRUE(dialog.isRunning());
        EXPECT_EQ(dialog.pass()->lastMeasured(), -1);
        dialog.btStopClick();
        dialog.runToEnd();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(hasLevel(0));
}

// No study: the error comes before anything is shown.
TEST_F(TFormUserSTMeasureTest, NoStudyIsRefusedBeforeShowing) {
    auto runner = std::make_shared<test::ScriptedModalRunner>();
    const dialogs::ScopedModalRunner scope(runner);
    dialog_.setStudy(nullptr);
    EXPECT_THROW(dialog_.execute(), platform::ZazudiError);
    EXPECT_TRUE(runner->shown().empty());
}

// The reference is kept in the form's section of the registry between runs of the program.
TEST_F(TFormUserSTMeasureTest, TheReferenceIsKept) {
    const platform::WindowPreferences section(TFormUserSTMeasure::kSection);
    EXPECT_FALSE(dialog_.stLevelRelativeToJ());
    {
        TFormUserSTMeasure dialog;
        dialog.rbSTLevelRelativeToJ->click();
        EXPECT_TRUE(dialog.stLevelRelativeToJ());
    }
    EXPECT_TRUE(section.readFlag(TFormUserSTMeasure::kRelativeToJValue, false));
    TFormUserSTMeasure again;
    EXPECT_TRUE(again.stLevelRelativeToJ());
    EXPECT_TRUE(again.rbSTLevelRelativeToJ->isChecked());
}

// The caliper arrows move the channel's caliper and its label; four channels draw four columns.
TEST_F(TFormUserSTMeasureTest, ArrowsMoveTheCaliper) {
    show([](TFormUserSTMeasure& dialog) {
        dialog.caliperArrows[0][1][1]->click();
        EXPECT_EQ(dialog.pass()->stLabel(0), "ST=J+76");
        EXPECT_EQ(dialog.pass()->stLabel(1), "ST=J+80");
        EXPECT_FALSE(dialog.renderAverages(QSize(600, 250)).isNull());
        dialog.btCancelClick();
    });
}

} // namespace
} // namespace zazudi::views
