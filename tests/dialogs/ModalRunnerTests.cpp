/*
 * Runs dialogs through a scripted modal runner and checks what the caller and the dialog see: the
 * result, the visibility, and the modal state, which holds during a showing and ends with it even
 * when an exception passes through. Answers are queued first and used one per showing, in order.
 * The last test calls the runner directly, without installing it.
 */
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QDialog>
#include <QLineEdit>
#include <stdexcept>

#include "ScriptedModalRunner.h"
#include "dialogs/ModalRunner.h"

using namespace zazudi;

namespace {

TEST(ModalRunner, TheInstalledRunnerAnswersAndSeesTheDialogRunning) {
    auto runner = std::make_shared<test::ScriptedModalRunner>();
    const dialogs::ScopedModalRunner scope(runner);
    QDialog dialog;
    dialog.setObjectName("FormLanguageConfig");
    dialog.setWindowTitle("Idioma");
    auto* edit = new QLineEdit(&dialog);
    bool runningInside = false;
    runner->answer([&](QDialog& shown) {
        runningInside = dialogs::isModalRunning();
        EXPECT_TRUE(shown.isVisible());
        edit->setText("it");
        shown.accept();
        return shown.result();
    });
    // Queued for the second runModal() of this test; nothing has been shown yet at this point.
    runner->reject();
    EXPECT_FALSE(dialogs::isModalRunning());
    EXPECT_EQ(dialogs::runModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(edit->text().toStdString(), "it");
    EXPECT_EQ(dialogs::runModal(dialog), QDialog::Rejected);
    ASSERT_EQ(runner->shown().size(), 2U);
    EXPECT_EQ(runner->shown()[0].objectName.toStdString(), "FormLanguageConfig");
    EXPECT_EQ(runner->shown()[1].windowTitle.toStdString(), "Idioma");
    EXPECT_FALSE(dialogs::isModalRunning());
}

TEST(ModalRunner, ADialogThatThrowsLeavesNoModalStateBehind) {
    auto runner = std::make_shared<test::ScriptedModalRunner>();
    const dialogs::ScopedModalRunner scope(runner);
    runner->answer([](QDialog&) -> int { throw std::runtime_error("fallo dentro del diálogo"); });
    QDialog dialog;
    EXPECT_THROW(dialogs::runModal(dialog), std::runtime_error);
    EXPECT_FALSE(dialogs::isModalRunning());
}

TEST(ModalRunner, ADialogWithoutAnAnswerFailsTheTestAndIsRejected) {
    test::ScriptedModalRunner runner;
    QDialog dialog;
    dialog.setWindowTitle("Sin respuesta");
    // Starts as Accepted, so that the Rejected checked below can only come from run().
    int result = QDialog::Accepted;
    // The macro captures the failure that run() reports, so the test passes only if that failure
    // occurs.
    EXPECT_NONFATAL_FAILURE(result = runner.run(dialog), "no scripted answer");
    EXPECT_EQ(result, QDialog::Rejected);
}

} // namespace
