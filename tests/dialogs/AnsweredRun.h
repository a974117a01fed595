#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "ScriptedModalRunner.h"
#include "dialogs/ModalRunner.h"

namespace zazudi::test {

// Shows the dialog through a scripted runner whose one answer is the user's: the user acts on the
// shown dialog, and its result is what the showing returns.
template <typename Dialog>
int runAnswered(Dialog& dialog, std::function<void(Dialog&)> user) {
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([user = std::move(user)](QDialog& shown) {
        auto& typed = static_cast<Dialog&>(shown);
        user(typed);
        return typed.result();
    });
    const dialogs::ScopedModalRunner scope(runner);
    return dialogs::runModal(dialog);
}

} // namespace zazudi::test
