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
#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ApplicationStart.h"
#include "database/TZazudiDatabase.h"
#include "platform/Prompts.h"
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
        return std::make_unique<QWidget>();
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    facts = argv[1];
    const std::string scenario = argv[2];
    int applicationArgc = 1;

    app::StartUpServices services = app::workstationServices();
    services.makePrompts = [] { return std::make_shared<FilePrompts>(); };
    services.windows = app::windowTable();
    const int throwingRow = scenario.rfind("throw-at-", 0) == 0 ? std::stoi(scenario.substr(9)) : 0;
    for (std::size_t i = 0; i < services.windows.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        services.windows[i].make =
            number == 1 || throwingRow != 0 ? plainWindow(services.windows[i].name, number, throwingRow) : nullptr;
    }
    if (scenario == "no-database")
        services.openDatabase = []() -> std::unique_ptr<database::TZazudiDatabase> {
            throw platform::ZazudiError("No se pudo crear la carpeta de datos", "permiso denegado");
        };
    services.runLoop = [](QWidget& mainWindow) {
        note("loop", "");
        mainWindow.show();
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
