#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::platform {
class IUpdateChecker;
}

namespace zazudi::app {

// What a window or dialog made at start-up may use from its constructor on: the one study database
// and the update checker (both outlive every window) and the main window, once the first row has
// made it. A window may take the main window as its parent: the windows go last made first.
struct StartContext {
    database::TZazudiDatabase& database;
    platform::IUpdateChecker& updateChecker;
    QWidget* mainWindow = nullptr;
};

using WindowFactory = std::function<std::unique_ptr<QWidget>(StartContext&)>;

// One window or dialog of the start-up table: its class, the name the program knows it by, and how
// it is made (none yet: the row is passed over).
struct WindowRow {
    const char* className;
    const char* name;
    WindowFactory make;
};

// The 29 windows and dialogs in the order they are made; the main window first. Every one is made
// once, hidden, and lives until the end of the run.
std::vector<WindowRow> windowTable();

// The windows made, in table order; destroyed last made first, so the main window goes last.
class StartWindows {
public:
    StartWindows() = default;
    ~StartWindows();
    StartWindows(const StartWindows&) = delete;
    StartWindows& operator=(const StartWindows&) = delete;

    // Makes the rows in order. A factory that throws stops the making: the windows made before it
    // stay, the rows after it are not made, and the exception reaches the caller.
    void make(const std::vector<WindowRow>& rows, StartContext& context);
    // Last made first.
    void destroy();

    QWidget* mainWindow() const { return windows_.empty() ? nullptr : windows_.front().get(); }
    // The window of a row by its name; null when it was not made.
    QWidget* find(const char* name) const;
    std::size_t size() const { return windows_.size(); }

private:
    std::vector<std::unique_ptr<QWidget>> windows_;
    std::vector<const char*> names_;
};

} // namespace zazudi::app
