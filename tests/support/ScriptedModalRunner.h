#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "dialogs/ModalRunner.h"

// A modal runner for tests: each dialog shown takes the next answer from a queue, which may fill in
// the dialog (or press its buttons) before it returns the result; nothing blocks. Every dialog shown
// is recorded. A dialog without an answer left fails the running test and is rejected, as the
// Esc key would.
namespace zazudi::test {

class ScriptedModalRunner : public dialogs::IModalRunner {
public:
    using Answer = std::function<int(QDialog&)>;

    struct Shown {
        QString objectName;
        QString windowTitle;
    };

    ScriptedModalRunner& answer(Answer answer);
    // The dialog's own accept() or reject(), so that its handlers run as they would on OK or Esc.
    ScriptedModalRunner& accept();
    ScriptedModalRunner& reject();

    const std::vector<Shown>& shown() const { return shown_; }
    std::size_t answersLeft() const { return answers_.size(); }

    int run(QDialog& dialog) override;

private:
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
};

} // namespace zazudi::test
