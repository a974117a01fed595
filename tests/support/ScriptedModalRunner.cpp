/*
 * Plays queued callables against dialogs: answer() appends one, accept() and reject() append ones
 * that call the dialog's own slots, and run() records the dialog before it takes the front answer.
 */
#include "ScriptedModalRunner.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace zazudi::test {

ScriptedModalRunner& ScriptedModalRunner::answer(Answer answer) {
    answers_.push_back(std::move(answer));
    return *this;
}

ScriptedModalRunner& ScriptedModalRunner::accept() {
    return answer([](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    });
}

ScriptedModalRunner& ScriptedModalRunner::reject() {
    return answer([](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
}

int ScriptedModalRunner::run(QDialog& dialog) {
    shown_.push_back({dialog.objectName(), dialog.windowTitle()});
    if (answers_.empty()) {
        ADD_FAILURE() << "no scripted answer for the dialog \"" << dialog.windowTitle().toStdString() << "\" ("
                      << dialog.objectName().toStdString() << ")";
        dialog.reject();
        return QDialog::Rejected;
    }
    // The answer leaves the queue before it is called, so a dialog opened from inside it gets the
    // following answer, not the same one again.
    const Answer next = std::move(answers_.front());
    answers_.pop_front();
    // As exec() does: the dialog is shown while it runs and hidden when it returns.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    const int result = next(dialog);
    dialog.hide();
    return result;
}

} // namespace zazudi::test
