#include "WindowSnapshots.h"

#include <QApplication>
#include <QWidget>
#include <exception>
#include <string>

#include "SnapshotContext.h"
#include "app/WindowTable.h"
#include "platform/OfflineUpdateChecker.h"
#include "platform/ZazudiError.h"

namespace zazudi::tools {
namespace {

// The main window as a maximised window on a common screen; a dialog at the size its layout asks.
constexpr int kMainWidth = 1400;
constexpr int kMainHeight = 900;

void draw(SnapshotContext& context, QWidget& window, bool mainWindow, const std::string& name) {
    if (mainWindow) {
        window.resize(kMainWidth, kMainHeight);
    } else {
        window.adjustSize();
    }
    window.show();
    QApplication::processEvents();
    context.save(window, name);
    window.hide();
    QApplication::processEvents();
}

} // namespace

void renderStartWindows(SnapshotContext& context) {
    // The checker keeps its state in the snapshot's own settings, below its work folder.
    platform::OfflineUpdateChecker checker;
    platform::setUpUpdateChecker(checker);
    app::StartContext start{context.database(), checker, nullptr};
    app::StartWindows windows;
    std::string failed;
    for (const app::WindowRow& row : app::windowTable()) {
        if (!row.make) continue;
        try {
            windows.make({row}, start);
            if (QWidget* window = windows.find(row.name)) draw(context, *window, window == windows.mainWindow(), row.name);
        } catch (const std::exception& error) {
            failed += std::string(failed.empty() ? "" : "; ") + row.name + ": " + error.what();
        }
    }
    windows.destroy();
    if (!failed.empty()) throw platform::ZazudiError("windows not drawn", failed);
}

} // namespace zazudi::tools
