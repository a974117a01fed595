// zazudi-snapshot DATA STUDY OUTDIR [--lang xx] [--report-lang xx] [--printed-events]: the workstation's
// windows of a stored, processed study rendered offscreen to PNG files, so that anyone can look at them:
// the main window, the study window with each view, each dialog built so far, and the display components.
// DATA is copied first and only the copy is opened, with the built-in settings; the user's data and
// settings stay as they were. Every renderer is a row of snapshotRows(); one that fails is reported and the
// others still run. Exit status: 0 every picture written, 1 a renderer or the set-up failed, 2 a command
// line that cannot be run. A development tool: the product itself reads no command line.
#include <QApplication>
#include <QLocale>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "DataFolderCopy.h"
#include "PrintedEvents.h"
#include "ProcessedDay.h"
#include "SnapshotCommandLine.h"
#include "SnapshotContext.h"
#include "SnapshotRows.h"
#include "ToolEnvironment.h"
#include "components/LocaleFormats.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/FormatSettings.h"
#include "platform/ProductVersion.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

namespace {

namespace fs = std::filesystem;
using namespace zazudi;

void report(const std::string& what, const std::exception& error) {
    const auto* zazudiError = dynamic_cast<const platform::ZazudiError*>(&error);
    if (zazudiError && !zazudiError->detail().empty()) {
        std::fprintf(stderr, "zazudi-snapshot: %s: %s (%s)\n", what.c_str(), error.what(), zazudiError->detail().c_str());
    } else {
        std::fprintf(stderr, "zazudi-snapshot: %s: %s\n", what.c_str(), error.what());
    }
}

// Every row over the study; the number of rows that failed.
int renderAll(const tools::SnapshotCommandLine& line, const fs::path& scratch) {
    tools::copyDataFolder(line.dataFolder, scratch / "data");
    fs::create_directories(line.outputFolder);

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

    tools::SnapshotContext context(database, line.studyId, fs::absolute(line.outputFolder));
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

} // namespace

int main(int argc, char* argv[]) {
    const tools::SnapshotCommandLine line = tools::parseSnapshotCommandLine(argc, argv);
    if (line.help) {
        std::fputs(tools::kSnapshotUsage, stdout);
        return 0;
    }
    if (line.version) {
        std::puts(platform::versionLine("zazudi-snapshot").c_str());
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "zazudi-snapshot: %s\n%s", line.error.c_str(), tools::kSnapshotUsage);
        return 2;
    }
    if (const char* platformName = std::getenv("QT_QPA_PLATFORM"); !platformName || !*platformName)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    // As the workstation does once Qt has set the user's locale: numbers in files stay C.
    std::setlocale(LC_NUMERIC, "C");
    try {
        const tools::ScratchFolder scratch;
        return renderAll(line, scratch.path()) == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        report("set-up", error);
    }
    return 1;
}
