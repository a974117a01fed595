// The workstation's start-up with stand-in windows, for the start-up tests: the real log, instance
// lock, update checker and database, and prompts that write what they show to a file instead of
// waiting for a click.
//
//   zazudi-startup-probe FACTS SCENARIO
//
// FACTS is a folder where the probe writes what happened: "prompts.txt" (one message per line),
// "made.txt" (one window name per line), "loop" (the loop ran), "ready" (the loop is running; the
// loop then runs until a file "quit" appears there). Scenarios:
//   run               the main window alone; the loop runs until "quit"
//   throw-at-N        the 29 rows as plain widgets, row N throws
//   no-database       the database cannot be opened
//   checker-throws    the update checker cannot start
//   workstation       the real windows; the main window notes its toolbar and automatic-update
//                     states ("preferences.txt") and closes at once
//   event-throws      a timer's handler throws unguarded inside the loop; then the window closes
#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ApplicationStart.h"
#include "app/TMainForm.h"
#include "database/TZazudiDatabase.h"
#include "platform/Folders.h"
#include "platform/IUpdateChecker.h"
#include "platform/OfflineUpdateChecker.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

namespace {

using namespace zazudi;

std::filesystem::path facts;

void note(const char* file, const std::string& line) {
    std::ofstream(facts / file, std::ios::app) << line << '\n';
}

class FilePrompts : public platform::SilentPrompts {
public:
    platform::MessageButton message(platform::MessageKind kind, const std::string& text,
                                    platform::MessageButtons buttons, platform::MessageButton defaultButton) override {
        note("prompts.txt", text);
        return SilentPrompts::message(kind, text, buttons, defaultButton);
    }
};

app::WindowFactory plainWindow(const char* name, int number, int throwingRow) {
    return [name, number, throwingRow](app::StartContext&) -> std::unique_ptr<QWidget> {
        if (number == throwingRow) throw platform::ZazudiError("No se pudo crear la ventana");
        note("made.txt", name);
        if (number == 1) note("language.txt", platform::translator().language());
        return std::make_unique<QWidget>();
    };
}

// The user's folders as the workstation finds them, but the catalogues and the colour dialog's
// recording of the build: the probe lives with the tests, away from them.
class ProbeFolders : public platform::EnvironmentFolders {
public:
    std::filesystem::path resourceFolder() const override { return ZAZUDI_PROGRAM_DIR; }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: zazudi-startup-probe FACTS SCENARIO (a helper of the start-up tests)\n", stderr);
        return 2;
    }
    platform::setFolders(std::make_shared<ProbeFolders>());
    facts = argv[1];
    const std::string scenario = argv[2];
    int applicationArgc = 1;

    app::StartUpServices services = app::workstationServices();
    services.makePrompts = [] { return std::make_shared<FilePrompts>(); };
    services.windows = app::windowTable();
    if (scenario == "workstation") {
        services.runLoop = [](QWidget& mainWindow) {
            auto& form = dynamic_cast<app::TMainForm&>(mainWindow);
            form.showMaximized();
            QTimer::singleShot(0, &form, [&form] {
                note("preferences.txt", form.toolbar()->isVisible() ? "1" : "0");
                note("preferences.txt",
                     form.action(app::Command::ConfigAutoUpdateResults)->isChecked() ? "1" : "0");
                form.close();
            });
            QApplication::exec();
        };
        return app::runApplication(applicationArgc, argv, std::move(services));
    }
    const int throwingRow = scenario.rfind("throw-at-", 0) == 0 ? std::stoi(scenario.substr(9)) : 0;
    for (std::size_t i = 0; i < services.windows.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        services.windows[i].make =
            number == 1 || throwingRow != 0 ? plainWindow(services.windows[i].name, number, throwingRow) : nullptr;
    }
    if (scenario == "checker-throws")
        services.makeUpdateChecker = []() -> std::unique_ptr<platform::IUpdateChecker> {
            // A feed the checker refuses: its set-up throws.
            class Refusing : public platform::OfflineUpdateChecker {
                void setFeedUrl(std::string_view) override { throw platform::ZazudiError("sin canal de novedades"); }
            };
            return std::make_unique<Refusing>();
        };
    if (scenario == "no-database")
        services.openDatabase = []() -> std::unique_ptr<database::TZazudiDatabase> {
            throw platform::ZazudiError("No se pudo crear la carpeta de datos", "permiso denegado");
        };
    services.runLoop = [scenario](QWidget& mainWindow) {
        note("loop", "");
        mainWindow.show();
        if (scenario == "checker-throws") QTimer::singleShot(0, &mainWindow, [&mainWindow] { mainWindow.close(); });
        if (scenario == "event-throws") {
            QTimer::singleShot(0, &mainWindow, [] { throw platform::ZazudiError("Fallo en un evento"); });
            QTimer::singleShot(50, &mainWindow, [&mainWindow] {
                note("after", "");
                mainWindow.close();
            });
        }
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &mainWindow, [&mainWindow] {
            if (std::filesystem::exists(facts / "quit")) mainWindow.close();
        });
        poll.start(20);
        note("ready", "");
        QApplication::exec();
    };
    return app::runApplication(applicationArgc, argv, std::move(services));
}
