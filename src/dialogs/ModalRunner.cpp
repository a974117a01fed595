#include "dialogs/ModalRunner.h"

#include <QDialog>

namespace zazudi::dialogs {

namespace {
// The user-interface thread alone shows dialogs, so no lock guards these.
std::shared_ptr<IModalRunner> current = std::make_shared<ExecModalRunner>();
int running = 0;
} // namespace

int ExecModalRunner::run(QDialog& dialog) { return dialog.exec(); }

int runModal(QDialog& dialog) {
    // A runner may hand over to another that runs a dialog in turn; the count keeps nesting right,
    // and it goes back down when the dialog's code throws.
    struct Running {
        Running() { ++running; }
        ~Running() { --running; }
    } scope;
    std::shared_ptr<IModalRunner> runner = current;  // the runner stays alive while its dialog runs
    return runner->run(dialog);
}

bool isModalRunning() { return running > 0; }

IModalRunner& modalRunner() { return *current; }

std::shared_ptr<IModalRunner> setModalRunner(std::shared_ptr<IModalRunner> runner) {
    std::swap(current, runner);
    return runner;
}

} // namespace zazudi::dialogs
