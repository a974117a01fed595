// zazudi-process INPUT OUTDIR: the workstation's road from a recording to a processed, analysed
// study, without its window. INPUT is a memory-card folder (holding "ZAZUDI.ECG") or a recording
// file (".ecg"); OUTDIR is the study database's data folder (created when missing), which receives
// the study's files (its ".ecg", ".beats", ".class" ...) beside the database's own. Names each stage
// on standard error as it starts; prints the seconds and the peak resident memory of every stage
// and a summary of the study. The input is read before anything is made in OUTDIR; an OUTDIR its
// owner may not write is refused. The run goes on in a child process, so that however it ends (an
// error, a full disk, a crash, a stop request to the program or to its child) the program takes back
// what it added to OUTDIR (a folder it created, the entries it added to a folder without a database,
// the study and patient records and the files it added to a database), says so, and removes its work
// folder; a work folder that a killed run left behind is removed by the next run. Speaks the user's
// language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). Exit status: 0 done (or the usage asked for), 1
// failed, 2 a command line that cannot be run, 128 plus the signal's number when one ended the run.
// A development and benchmark tool: the product itself reads no command line.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AddedStudies.h"
#include "ChildRun.h"
#include "CommandLine.h"
#include "OutputFolder.h"
#include "StageTable.h"
#include "StudySummary.h"
#include "ToolEnvironment.h"
#include "WorkFolder.h"
#include "database/StudyFiles.h"
#include "database/TRawFileZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/EnvironmentLanguage.h"
#include "platform/FileError.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/ProductVersion.h"
#include "platform/UserErrorText.h"
#include "platform/ZazudiError.h"
#include "signal/TMemoryCardZazudiDevice.h"
#include "workflow/NewStudyRoad.h"
#include "workflow/RecordingInput.h"

namespace {

namespace fs = std::filesystem;
using namespace zazudi;

// The prefix of the work folders in the temporary folder.
constexpr const char* kWorkFolderPrefix = "zazudi-process";

// A line of the program's own on standard error.
void say(const std::string& text) { std::fprintf(stderr, "zazudi-process: %s\n", text.c_str()); }

// The card folder's recording, read as the road will read it: a card the reader refuses stops the
// run before OUTDIR is touched, with the folder named when the reader names no file.
void checkCard(const fs::path& cardFolder) {
    try {
        const signal::TMemoryCardZazudiDevice card;
    } catch (const platform::ZazudiError& error) {
        if (!error.detail().empty()) throw;
        throw platform::ZazudiError(error.what(), cardFolder.string());
    }
}

void process(const fs::path& input, const tools::OutputFolder& output, const fs::path& workFolder, int threads) {
    const auto start = std::chrono::steady_clock::now();
    const fs::path& dataFolder = output.path();
    const tools::ToolEnvironment environment(workFolder, dataFolder);
    const bool fromCard = fs::is_directory(input);
    workflow::RecordingInput recording;
    if (fromCard) {
        environment.useCardFolder(input);
        checkCard(input);
    } else {
        recording = workflow::recordingFileInput(input);
    }

    for (const std::string& notice : output.notices()) say(notice);
    environment.startLog();
    database::TRawFileZazudiDatabase database;
    // Before anything is added: whatever is numbered above is the run's, to take back if it fails.
    tools::noteNumbersInUse(workFolder, database.nextStudyID() - 1);
    if (fromCard) recording = workflow::memoryCardInput(database);
    tools::StageTable stages([](workflow::RoadStage stage) { say(tools::StageTable::title(stage) + "..."); });
    workflow::NewStudyRoad road(database, &stages);
    if (threads > 0) road.setThreads(threads);
    if (!road.run(std::move(recording))) throw platform::ZazudiError("processing stopped before its end");
    const std::string summary = tools::summarizeStudy(*road.getStudy());
    road.close();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::fputs(platform::formatC("%s -> %s\n", input.string().c_str(),
                                 database::studyFilePath(database.dataFolder(), road.getStudyId(), ".study").c_str())
                   .c_str(),
               stdout);
    std::fputs(stages.format().c_str(), stdout);
    std::fputs(platform::formatC("whole run: %.3f s\n", seconds).c_str(), stdout);
    std::fputs(platform::formatC("threads: %d\n", road.getThreads()).c_str(), stdout);
    std::fputs(summary.c_str(), stdout);
}

// The error on standard error, with what a ZazudiError says besides (the file, the reason).
void report(const std::exception& error) {
    // The file layer's error knows its file and the system's reason: told whole in the user's language,
    // as the workstation tells it, instead of its English words and the system's reason for the log.
    if (dynamic_cast<const platform::FileError*>(&error)) {
        const std::string text = platform::userErrorText(error);
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            say(text.substr(start, end - start));
            start = end + 1;
        }
        return;
    }
    const auto* zazudiError = dynamic_cast<const platform::ZazudiError*>(&error);
    if (zazudiError && !zazudiError->detail().empty()) {
        std::fprintf(stderr, "zazudi-process: %s (%s)\n", error.what(), zazudiError->detail().c_str());
    } else {
        std::fprintf(stderr, "zazudi-process: %s\n", error.what());
    }
}

// The run in the child: its status, its error reported.
int processAndReport(const tools::CommandLine& line, const tools::OutputFolder& output, const fs::path& workFolder) {
    try {
        process(line.input, output, workFolder, line.threads);
        return 0;
    } catch (const std::exception& error) {
        report(error);
    }
    return 1;
}

// Takes back what a run that did not end well added to OUTDIR, and says so.
void takeBack(tools::OutputFolder& output, const fs::path& workFolder) {
    const std::string folder = output.path().string();
    if (!output.heldDatabase()) {
        if (output.takeBack()) say(platform::trWith("se retiró de %s lo que había añadido esta ejecución", {folder}));
        return;
    }
    const std::optional<std::int32_t> highest = tools::notedNumbersInUse(workFolder);
    if (!highest) return;
    const tools::ToolEnvironment environment(workFolder, output.path());
    environment.startLog();
    database::TRawFileZazudiDatabase database;
    const tools::TakenBack taken = tools::takeBackStudiesAbove(database, *highest);
    for (const std::int32_t study : taken.studies) {
        const std::string number = platform::formatC("%08d", study);
        log::Traza::getInstance().print(log::modules::GUI,
                                        "zazudi-process: estudio %s retirado; la ejecución que lo añadió no terminó",
                                        number.c_str());
        say(platform::trWith("se retiró de %s el estudio %s que había añadido esta ejecución", {folder, number}));
    }
    if (taken.studies.empty() && taken.anything) {
        say(platform::trWith("se retiró de %s lo que había añadido esta ejecución", {folder}));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // The user's language, as for any other program in the terminal, set before the environment
    // translates the beat labels: the study's labels are then those the workstation makes in it.
    platform::translator().setLanguage(platform::environmentLanguage());
    const tools::CommandLine line = tools::parseCommandLine(argc, argv);
    if (line.help) {
        std::fputs(tools::usage().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::puts(platform::versionLine("zazudi-process").c_str());
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "zazudi-process: %s\n%s", line.error.c_str(), tools::usage().c_str());
        return 2;
    }
    try {
        for (const fs::path& folder : tools::WorkFolder::removeAbandoned(kWorkFolderPrefix)) {
            say(platform::trWith("se eliminó %s, la carpeta de trabajo de una ejecución interrumpida",
                                 {folder.string()}));
        }
        const tools::WorkFolder workFolder(kWorkFolderPrefix);
        tools::OutputFolder output(line.outputFolder);
        output.checkWritable();
        const tools::ChildEnd end =
            tools::runInChild([&] { return processAndReport(line, output, workFolder.path()); });
        if (end.status == 0) {
            output.keep();
            return 0;
        }
        if (end.signal != 0) {
            const char* name = sigabbrev_np(end.signal);
            say(platform::trWith("detenido por la señal %s (SIG%s)",
                                 {std::to_string(end.signal), name ? name : "?"}));
        }
        try {
            takeBack(output, workFolder.path());
        } catch (const std::exception& error) {
            say(platform::tr("no se pudo retirar lo que había añadido esta ejecución:"));
            report(error);
        }
        return end.status;
    } catch (const std::exception& error) {
        report(error);
    }
    return 1;
}
