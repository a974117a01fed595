#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::workflow {

class IRoadDialogs;
class IStudyWindowHost;

// The two roads that take a stored study the rest of the way through the preparation chain. Each
// reaches the user only through the prompts, the dialogs and the window host; neither throws. No
// study stays open without a window, whatever ends a road.
class StoredStudyRoads {
public:
    StoredStudyRoads(database::TZazudiDatabase& database, IRoadDialogs& dialogs, IStudyWindowHost& host)
        : database_(database), dialogs_(dialogs), host_(host) {}

    // "Abrir estudio": the study chosen in the open-study dialog goes on from the state it was
    // saved in. An acquired study is offered processing and runs the chain from the process-now
    // question; a processed one goes straight to its analyses and its window. A new one (its
    // acquisition interrupted) is offered as incomplete: processing what its recording holds, or
    // deleting it (confirmed), or leaving it. A damaged one (its study file lost), and one whose
    // beat or class file cannot be read (after the file is named), is offered reprocessing from its
    // recording, which rebuilds its beats and classes, when the recording can be read, and deletion
    // otherwise. The last line of an opening is "Estudio abierto Id:" with the number. Failures are
    // logged and shown ("Error al abrir estudio: " and the text).
    void open();

    // "Reprocesar": once the user confirms that the results and the edits will be lost, the study
    // of the current study window is saved acquired, its window closed, and the study opened again
    // (its beats and classes empty) to run the chain from pre-processing to a new window. The
    // study's events, edited results and report data stay, the heart-rate extremes of the first
    // processing included (none are added). Failures are logged and shown ("Error al reprocesar el
    // estudio: " and the text); the study is then stored acquired, and opening it offers processing.
    void reprocess();

    // The questions open() puts on a study it cannot open as it stands, as the user reads them: an
    // interrupted acquisition with what its recording holds, and a study to be processed again from
    // its whole recording (the damaged file named; empty: its study file is missing).
    static std::string incompleteStudyQuestion(std::int32_t studyId, double recordedSeconds);
    static std::string reprocessingQuestion(std::int32_t studyId, const std::filesystem::path& damagedFile,
                                            double recordedSeconds);

private:
    // The question on a study whose acquisition was interrupted; true once it is stored acquired,
    // to be processed.
    bool settleIncompleteStudy(std::int32_t studyId);
    // The question on a study that can only be recovered by processing its recording again (the
    // damaged file, if any, named); true once it is stored acquired, the damaged file kept aside.
    bool offerReprocessing(std::int32_t studyId, const std::filesystem::path& damagedFile);
    void reprocessLockedOut(std::int32_t studyId, const std::filesystem::path& damagedFile) noexcept;
    // Runs the chain from pre-processing on the study stored acquired.
    void processAgain(std::int32_t studyId);

    database::TZazudiDatabase& database_;
    IRoadDialogs& dialogs_;
    IStudyWindowHost& host_;
};

} // namespace zazudi::workflow
