#pragma once

#include <QWidget>
#include <memory>

namespace zazudi::app {

// Start-up makes each dialog of its table once, with the main window as its parent; a window made
// without them (tests) makes one for the command. show gets the dialog either way.
template <typename Dialog, typename Make, typename Show>
auto withStartDialog(QWidget& mainWindow, Make make, Show show) {
    // findChild matches by meta-object: a class without its own would match any dialog.
    static_assert(QtPrivate::HasQ_OBJECT_Macro<Dialog>::Value, "a dialog found by its type needs Q_OBJECT");
    if (auto* dialog = mainWindow.findChild<Dialog*>(QString(), Qt::FindDirectChildrenOnly)) return show(*dialog);
    std::unique_ptr<Dialog> own = make();
    return show(*own);
}

} // namespace zazudi::app
