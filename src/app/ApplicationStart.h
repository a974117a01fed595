#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/WindowTable.h"
#include "database/TZazudiDatabase.h"
#include "platform/IUpdateChecker.h"

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::platform {
class IPrompts;
class IUpdateChecker;
}

namespace zazudi::app {

// What start-up uses of the world; tests replace parts.
struct StartUpServices {
    // Holds the single-instance lock for as long as the result lives; null when another copy of the
    // program runs for this user.
    std::function<std::shared_ptr<void>()> lockInstance;
    // The update checker, set up at start (what its set-up throws is logged and start-up goes on)
    // and kept for the main window's command.
    std::function<std::unique_ptr<platform::IUpdateChecker>()> makeUpdateChecker;
    // The study database of the data folder.
    std::function<std::unique_ptr<database::TZazudiDatabase>()> openDatabase;
    // Every box and chooser; made once the application object exists.
    std::function<std::shared_ptr<platform::IPrompts>()> makePrompts;
    std::vector<WindowRow> windows;
    // Shows the main window and runs the message loop until it closes.
    std::function<void(QWidget& mainWindow)> runLoop;
};

// The services of the workstation itself.
StartUpServices workstationServices();

// The program: log, start line, application object, single instance, update checker, database and
// language, the windows of the table, the loop, the end line; then the windows (main window last)
// and the database go. Returns the exit code, 0 in every case.
//
// A second copy writes its start line, tells the user and ends: no window, no end line. When the
// database cannot be opened (no data folder, a folder of another user, an index that cannot be
// written) the user is told, and no window is made and no loop runs: every command needs it. A
// window whose making throws is reported; the later rows are not made and no loop runs. Either
// way the end line is written.
int runApplication(int& argc, char** argv, StartUpServices services);

} // namespace zazudi::app
