#pragma once

#include <memory>

class QDialog;

// Every dialog of the workstation is shown modally through the installed runner: the desktop runs
// the dialog's own loop, a test installs a runner that fills in the dialog and answers at once.
namespace zazudi::dialogs {

class IModalRunner {
public:
    virtual ~IModalRunner() = default;
    // Shows the dialog modally and returns its result (QDialog::Accepted, QDialog::Rejected or the
    // value given to done()).
    virtual int run(QDialog& dialog) = 0;
};

// QDialog::exec().
class ExecModalRunner : public IModalRunner {
public:
    int run(QDialog& dialog) override;
};

// Shows the dialog through the installed runner. While it runs, isModalRunning() is true, so that
// work the main window starts on its own (the automatic results update) waits for the dialog.
int runModal(QDialog& dialog);
bool isModalRunning();

IModalRunner& modalRunner();
// Replaces the process's runner; returns the previous one.
std::shared_ptr<IModalRunner> setModalRunner(std::shared_ptr<IModalRunner> runner);

// Installs a runner for a scope and puts the previous one back at its end.
class ScopedModalRunner {
public:
    explicit ScopedModalRunner(std::shared_ptr<IModalRunner> runner) : previous_(setModalRunner(std::move(runner))) {}
    ~ScopedModalRunner() { setModalRunner(std::move(previous_)); }
    ScopedModalRunner(const ScopedModalRunner&) = delete;
    ScopedModalRunner& operator=(const ScopedModalRunner&) = delete;

private:
    std::shared_ptr<IModalRunner> previous_;
};

} // namespace zazudi::dialogs
