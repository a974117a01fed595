// zazudi-process INPUT OUTDIR: detects the beats of a recording without the workstation's window.
// INPUT is a memory-card folder (holding "ZAZUDI.ECG") or a recording file (".ecg"); OUTDIR
// receives one ".beats" file named after the input. A development and benchmark tool: the
// product itself reads no command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "Acquisition.h"
#include "Detection.h"
#include "RecordingInput.h"
#include "beats/FileMode.h"
#include "beats/TRawFileBeatList.h"
#include "platform/FileIO.h"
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

void process(const fs::path& input, const fs::path& outputFolder) {
    tools::RecordingInput recording = tools::openRecordingInput(input);
    platform::createPrivateFolder(outputFolder);
    const WorkFolder work;

    auto start = std::chrono::steady_clock::now();
    const auto signal =
        tools::acquireRecording(*recording.source, recording.version, work.path() / (recording.name + ".ecg"));
    recording.source.reset();
    std::printf("acquired %s: %d channels, %d Hz, %.1f s, in %.2f s\n", recording.name.c_str(),
                signal->getChannelCount(), signal->getSamplingRate(), signal->getDuration(), secondsSince(start));

    // Written under a temporary name, so that a failed run leaves no beat file that looks whole.
    const fs::path beatsFile = outputFolder / (recording.name + ".beats");
    const fs::path partialFile = outputFolder / (recording.name + ".beats.part");
    start = std::chrono::steady_clock::now();
    try {
        int count = 0;
        {
            beats::TRawFileBeatList beatList(signal.get(), partialFile, beats::CreateNew);
            tools::detectBeats(*signal, recording.version, beatList);
            count = beatList.getCount();
        }
        fs::rename(partialFile, beatsFile);
        std::printf("detected %d beats in %.2f s -> %s\n", count, secondsSince(start), beatsFile.c_str());
    } catch (...) {
        std::error_code ignored;
        fs::remove(partialFile, ignored);
        throw;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zazudi-process INPUT OUTDIR\n"
                             "  INPUT   a memory-card folder (holding ZAZUDI.ECG) or a recording file (.ecg)\n"
                             "  OUTDIR  the folder that receives the .beats file\n");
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
