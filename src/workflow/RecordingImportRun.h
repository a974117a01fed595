#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::workflow {

class IRoadDialogs;
class IStudyWindowHost;
struct RecordingInput;

// One recording brought in as a new, processed study, without the study data dialog: the records
// come with the recording. The study is made, the acquisition dialog copies the recording into it,
// and the preparation chain asks whether to process now, pre-processes and processes; then the
// study is closed, not shown (opening it later analyses and shows it). The chain saves the study
// before every close, so the user's pre-processing choices (pacemaker, gains) stay with it.
//
// Every failure, from reading the recording on, is logged ("<context>.Error al crear estudio: ...")
// and shown ("Error al crear estudio: ..."), and the run returns normally so that the caller goes
// on with the next recording. Whatever ends it, no study stays open; a study that never got its
// recording (a cancelled or failed acquisition), which could never be opened, is removed with its
// files and its patient.
class RecordingImportRun {
public:
    // logContext begins the log lines of failures ("Importar Estudio").
    RecordingImportRun(database::TZazudiDatabase& database, IRoadDialogs& dialogs, IStudyWindowHost& host,
                       std::string logContext);

    // A recording file (".ecg"), its header read by recordingFileInput. True when a study of it
    // was made and kept (acquired, or further); false after a failure or a cancelled acquisition.
    bool importRecording(const std::filesystem::path& ecgFile) noexcept;
    // A recording the caller opens: `open` gives its source and records (and says whether the
    // recording start was replaced, which is then shown as a warning). What it throws is reported
    // like any other failure. True as importRecording.
    bool run(const std::function<RecordingInput()>& open) noexcept;

private:
    // False when the acquisition was cancelled and the study removed.
    bool prepare(RecordingInput& input);

    database::TZazudiDatabase& database_;
    IRoadDialogs& dialogs_;
    IStudyWindowHost& host_;
    std::string logContext_;
};

} // namespace zazudi::workflow
