// zazudi-process INPUT OUTDIR: the workstation's road from a recording to a processed, analysed
// study, without its window. INPUT is a memory-card folder (holding "ZAZUDI.ECG") or a recording
// file (".ecg"); OUTDIR is the study database's data folder (created when missing), which receives
// the study's files (its ".ecg", ".beats", ".class" ...) beside the database's own. Prints the
// seconds and the peak resident memory of every stage and a summary of the study. A development
// and benchmark tool: the product itself reads no command line.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "StageTable.h"
#include "StudySummary.h"
#include "ToolEnvironment.h"
#include "database/StudyFiles.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"
#include "workflow/NewStudyRoad.h"
#include "workflow/RecordingInput.h"

namespace {

namespace fs = std::filesystem;
using namespace zazudi;

void process(const fs::path& input, const fs::path& dataFolder) {
    const auto start = std::chrono::steady_clock::now();
    const tools::ToolEnvironment environment(dataFolder);
    database::TRawFileZazudiDatabase database;
    workflow::RecordingInput recording;
    if (fs::is_directory(input)) {
        environment.useCardFolder(input);
        recording = workflow::memoryCardInput(database);
    } else {
        recording = workflow::recordingFileInput(input);
    }

    tools::StageTable stages;
    workflow::NewStudyRoad road(database, &stages);
    if (!road.run(std::move(recording))) throw platform::ZazudiError("processing stopped before its end");
    const std::string summary = tools::summarizeStudy(*road.getStudy());
    road.close();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::fputs(platform::formatC("%s -> %s\n", input.string().c_str(),
                                 database::studyFilePath(dataFolder, road.getStudyId(), ".study").c_str())
                   .c_str(),
               stdout);
    std::fputs(stages.format().c_str(), stdout);
    std::fputs(platform::formatC("whole run: %.3f s\n", seconds).c_str(), stdout);
    std::fputs(summary.c_str(), stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zazudi-process INPUT OUTDIR\n"
                             "  INPUT   a memory-card folder (holding ZAZUDI.ECG) or a recording file (.ecg)\n"
                             "  OUTDIR  the study database's data folder, which receives the processed study\n");
        return 2;
    }
    try {
        process(argv[1], argv[2]);
        return 0;
    } catch (const platform::ZazudiError& error) {
        std::fprintf(stderr, "zazudi-process: %s", error.what());
        if (!error.detail().empty()) std::fprintf(stderr, " (%s)", error.detail().c_str());
        std::fprintf(stderr, "\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zazudi-process: %s\n", error.what());
    }
    return 1;
}
