// zazudi-process INPUT OUTDIR: detects and classifies the beats of a recording without the
// workstation's window. INPUT is a memory-card folder (holding "ZAZUDI.ECG") or a recording file
// (".ecg"); OUTDIR receives one ".beats" and one ".class" file named after the input. A
// development and benchmark tool: the product itself reads no command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "Acquisition.h"
#include "Detection.h"
#include "RecordingInput.h"
#include "beats/BasicTypeLabels.h"
#include "beats/FileMode.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TRawFileBeatList.h"
#include "platform/FileIO.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

namespace {

namespace fs = std::filesystem;
using namespace zazudi;

// A private working folder below $TMPDIR for the acquired recording, removed at the end.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "zazudi-process-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw platform::ZazudiError("error creating file", pattern);
        path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const fs::path& path() const noexcept { return path_; }

private:
    fs::path path_;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The labels the main window assigns at start-up: the six basic types from the catalogue, the RR
// subtypes of indeterminate classes in the program's language.
void assignLabels() {
    beats::BasicTypeLabels::shared() = beats::BasicTypeLabels::fromCatalogue();
    beats::TBeatClassification::rrUndeterminedLabel = platform::tr("RR indeterminado");
    beats::TBeatClassification::rrPrematureLabel = platform::tr("RR prematuro");
    beats::TBeatClassification::rrCompensatoryLabel = platform::tr("RR compensatorio");
    beats::TBeatClassification::rrNormalLabel = platform::tr("RR normal");
}

void process(const fs::path& input, const fs::path& outputFolder) {
    assignLabels();
    tools::RecordingInput recording = tools::openRecordingInput(input);
    platform::createPrivateFolder(outputFolder);
    const WorkFolder work;

    auto start = std::chrono::steady_clock::now();
    const auto signal =
        tools::acquireRecording(*recording.source, recording.version, work.path() / (recording.name + ".ecg"));
    recording.source.reset();
    std::printf("acquired %s: %d channels, %d Hz, %.1f s, in %.2f s\n", recording.name.c_str(),
                signal->getChannelCount(), signal->getSamplingRate(), signal->getDuration(), secondsSince(start));

    // Written under temporary names, so that a failed run leaves no file that looks whole.
    const fs::path beatsFile = outputFolder / (recording.name + ".beats");
    const fs::path partialBeatsFile = outputFolder / (recording.name + ".beats.part");
    const fs::path classFile = outputFolder / (recording.name + ".class");
    const fs::path partialClassFile = outputFolder / (recording.name + ".class.part");
    start = std::chrono::steady_clock::now();
    try {
        int beatCount = 0;
        int classCount = 0;
        {
            beats::TRawFileBeatList beatList(signal.get(), partialBeatsFile, beats::CreateNew);
            beats::TRawFileBeatClassification classification(signal.get(), &beatList, partialClassFile,
                                                              beats::CreateNew);
            tools::detectBeats(*signal, recording.version, beatList, classification);
            // The classificator saved before it labelled the classes.
            classification.save();
            beatCount = beatList.getCount();
            classCount = classification.getClassCount();
        }
        fs::rename(partialBeatsFile, beatsFile);
        fs::rename(partialClassFile, classFile);
        std::printf("detected %d beats in %d classes in %.2f s -> %s\n", beatCount, classCount, secondsSince(start),
                    beatsFile.c_str());
    } catch (...) {
        std::error_code ignored;
        fs::remove(partialBeatsFile, ignored);
        fs::remove(partialClassFile, ignored);
        throw;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zazudi-process INPUT OUTDIR\n"
                             "  INPUT   a memory-card folder (holding ZAZUDI.ECG) or a recording file (.ecg)\n"
                             "  OUTDIR  the folder that receives the .beats and .class files\n");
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
