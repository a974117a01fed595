// zazudi-snapshot DATA STUDY OUTDIR [--lang xx] [--report-lang xx] [--printed-events]: the workstation's
// windows of a stored, processed study rendered offscreen to PNG files, so that anyone can look at them:
// the main window, the study window with each view, each dialog built so far, and the display components.
// The arguments are checked once, up front: DATA a readable folder holding the study, OUTDIR a folder
// that can be written. DATA is then copied into a scratch folder and only the copy is opened, with the
// built-in settings; the user's data and settings stay as they were. The drawing runs in a child
// process, so that however it ends (a crash, Ctrl-C, a termination request) the program removes the
// copy, which holds patient data; a copy that a killed run left is removed by the next run. Every
// renderer is a row of snapshotRows(); one that fails is reported and the others still run. The
// windows speak the language of --lang, the program's own lines the user's (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG). Exit status: 0 every picture written, 1 a renderer or the set-up failed, 2 a
// command line that cannot be run, 128 plus the signal's number when one ended the run. A
// development tool: the product itself reads no command line.
#include <QApplication>
#include <QLocale>
#include <clocale>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "ChildRun.h"
#include "DataFolderCopy.h"
#include "PrintedEvents.h"
#include "ProcessedDay.h"
#include "SnapshotArguments.h"
#include "SnapshotCommandLine.h"
#include "SnapshotContext.h"
#include "SnapshotRows.h"
#include "ToolEnvironment.h"
#include "WorkFolder.h"
#include "components/LocaleFormats.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/EnvironmentLanguage.h"
#include "platform/FormatSettings.h"
#include "platform/ProductVersion.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

namespace {

namespace fs = std::filesystem;
using namespace zazudi;

// The prefix of the scratch folders in the temporary folder.
constexpr const char* kScratchPrefix = "zazudi-snapshot";

// A line of the program's own on standard error.
void say(const std::string& text) { std::fprintf(stderr, "zazudi-snapshot: %s\n", text.c_str()); }

void report(const std::string& what, const std::exception& error) {
    const auto* zazudiError = dynamic_cast<const platform::ZazudiError*>(&error);
    if (zazudiError && !zazudiError->detail().empty()) {
        std::fprintf(stderr, "zazudi-snapshot: %s: %s (%s)\n", what.c_str(), error.what(), zazudiError->detail().c_str());
    } else {
        std::fprintf(stderr, "zazudi-snapshot: %s: %s\n", what.c_str(), error.what());
    }
}

// Every row over the study; the number of rows that failed. A study that cannot be shown throws
// before any row runs. messageLanguage: the language of the user's messages.
int renderAll(const tools::SnapshotCommandLine& line, const fs::path& scratch, const std::string& messageLanguage) {
    tools::copyDataFolder(line.dataFolder, scratch / "data");

    // The language first: the environment translates the beat labels as it is set up, and every
    // window translates itself when it is made.
    platform::translator().setLanguage(line.language);
    const QLocale locale(QString::fromStdString(line.language));
    QLocale::setDefault(locale);
    platform::setFormatSettings(components::formatSettingsOf(locale));
    const tools::ToolEnvironment environment(scratch / "work", scratch / "data");
    environment.startLog();
    database::TRawFileZazudiDatabase database;
    // The main window reads its language from the settings, which start from the built-in ones.
    database.setConfigValue("language/application", line.language);
    if (!line.reportLanguage.empty()) database.setConfigValue("language/report", line.reportLanguage);

    tools::SnapshotContext context(database, line.studyId, fs::absolute(line.outputFolder), line.dataFolder,
                                   messageLanguage);
    context.study();
    if (line.printedEvents) tools::addPrintedEvents(context.study());
    int failures = 0;
    for (const tools::SnapshotRow& row : tools::snapshotRows()) {
        try {
            row.render(context);
        } catch (const std::exception& error) {
            report(row.name, error);
            ++failures;
        }
        QApplication::processEvents();
    }
    return failures;
}

// The drawing, in the child process.
int renderInChild(int& argc, char* argv[], const tools::SnapshotCommandLine& line, const fs::path& scratch,
                  const std::string& messageLanguage) {
    if (const char* platformName = std::getenv("QT_QPA_PLATFORM"); !platformName || !*platformName)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    // As the workstation does once Qt has set the user's locale: numbers in files stay C.
    std::setlocale(LC_NUMERIC, "C");
    try {
        return renderAll(line, scratch, messageLanguage) == 0 ? 0 : 1;
    } catch (const platform::ZazudiError& error) {
        if (error.detail().empty()) {
            say(error.what());
        } else {
            report("set-up", error);
        }
    } catch (const std::exception& error) {
        report("set-up", error);
    }
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // The program's own lines speak the user's language; the windows that of --lang.
    platform::translator().setLanguage(platform::environmentLanguage());
    const tools::SnapshotCommandLine line = tools::parseSnapshotCommandLine(argc, argv);
    if (line.help) {
        std::fputs(tools::snapshotUsage().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::puts(platform::versionLine("zazudi-snapshot").c_str());
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "zazudi-snapshot: %s\n%s", line.error.c_str(), tools::snapshotUsage().c_str());
        return 2;
    }
    for (const fs::path& folder : tools::WorkFolder::removeAbandoned(kScratchPrefix)) {
        say(platform::trWith("se eliminó %s, la carpeta de trabajo de una ejecución interrumpida", {folder.string()}));
    }
    if (const std::string fault = tools::checkSnapshotArguments(line); !fault.empty()) {
        say(fault);
        return 1;
    }
    try {
        const tools::WorkFolder scratch(kScratchPrefix);
        const std::string messageLanguage = platform::translator().language();
        const tools::ChildEnd end =
            tools::runInChild([&] { return renderInChild(argc, argv, line, scratch.path(), messageLanguage); });
        if (end.signal != 0) {
            const char* name = sigabbrev_np(end.signal);
            say(platform::trWith("detenido por la señal %s (SIG%s)", {std::to_string(end.signal), name ? name : "?"}));
        }
        return end.status;
    } catch (const std::exception& error) {
        report("set-up", error);
    }
    return 1;
}
