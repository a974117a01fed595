// zazudi-process INPUT OUTDIR: the workstation's road from a recording to a processed, analysed
// study, without its window. INPUT is a memory-card folder (holding "ZAZUDI.ECG") or a recording
// file (".ecg"); OUTDIR is the study database's data folder (created when missing), which receives
// the study's files (its ".ecg", ".beats", ".class" ...) beside the database's own. Prints the
// seconds and the peak resident memory of every stage and a summary of the study. The input is read
// before anything is made in OUTDIR. The run goes on in a child process, so that however it ends
// (an error, a crash, Ctrl-C) the program takes back what it made in OUTDIR and removes its work
// folder. Exit status: 0 done (or the usage asked for), 1 failed, 2 a command line that cannot be
// run, 128 plus the signal's number when one ended the run. A development and benchmark tool: the
// product itself reads no command line.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "ChildRun.h"
#include "CommandLine.h"
#include "OutputFolder.h"
#include "StageTable.h"
#include "StudySummary.h"
#include "ToolEnvironment.h"
#include "WorkFolder.h"
#include "database/StudyFiles.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/EnvironmentLanguage.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/ProductVersion.h"
#include "platform/ZazudiError.h"
#include "signal/TMemoryCardZazudiDevice.h"
#include "workflow/NewStudyRoad.h"
#include "workflow/RecordingInput.h"

namespace {

namespace fs = std::filesystem;
using namespace zazudi;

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

void process(const fs::path& input, const fs::path& dataFolder, const fs::path& workFolder, int threads) {
    const auto start = std::chrono::steady_clock::now();
    // The user's language, as for any other program in the terminal, set before the environment
    // translates the beat labels: the study's labels are then those the workstation makes in it.
    platform::translator().setLanguage(platform::environmentLanguage());
    const tools::ToolEnvironment environment(workFolder, dataFolder);
    const bool fromCard = fs::is_directory(input);
    workflow::RecordingInput recording;
    if (fromCard) {
        environment.useCardFolder(input);
        checkCard(input);
    } else {
        recording = workflow::recordingFileInput(input);
    }

    environment.startLog();
    database::TRawFileZazudiDatabase database;
    if (fromCard) recording = workflow::memoryCardInput(database);
    tools::StageTable stages;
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
    const auto* zazudiError = dynamic_cast<const platform::ZazudiError*>(&error);
    if (zazudiError && !zazudiError->detail().empty()) {
        std::fprintf(stderr, "zazudi-process: %s (%s)\n", error.what(), zazudiError->detail().c_str());
    } else {
        std::fprintf(stderr, "zazudi-process: %s\n", error.what());
    }
}

// The run in the child: its status, its error reported.
int processAndReport(const tools::CommandLine& line, const fs::path& workFolder) {
    try {
        process(line.input, line.outputFolder, workFolder, line.threads);
        return 0;
    } catch (const std::exception& error) {
        report(error);
    }
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    const tools::CommandLine line = tools::parseCommandLine(argc, argv);
    if (line.help) {
        std::fputs(tools::kUsage, stdout);
        return 0;
    }
    if (line.version) {
        std::puts(platform::versionLine("zazudi-process").c_str());
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "zazudi-process: %s\n%s", line.error.c_str(), tools::kUsage);
        return 2;
    }
    try {
        const tools::WorkFolder workFolder;
        tools::OutputFolder output(line.outputFolder);
        const int status = tools::runInChild(
            [&] { return processAndReport(line, workFolder.path()); });
        if (status == 0) output.keep();
        return status;
    } catch (const std::exception& error) {
        report(error);
    }
    return 1;
}
