#pragma once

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
    // question; a processed one goes straight to its analyses and its window; a new one is refused
    // ("Esta función aún no está implementada."). The last line of an opening is "Estudio abierto
    // Id:" with the number. Failures are logged and shown ("Error al abrir estudio: " and the text).
    void open();

    // "Reprocesar": once the user confirms that the results and the edits will be lost, the study
    // of the current study window is saved acquired, its window closed, and the study opened again
    // (its beats and classes empty) to run the chain from pre-processing to a new window. The
    // study's events, edited results and report data stay, the heart-rate extremes of the first
    // processing included (none are added). Failures are logged and shown ("Error al reprocesar el
    // estudio: " and the text); the study is then stored acquired, and opening it offers processing.
    void reprocess();

private:
    database::TZazudiDatabase& database_;
    IRoadDialogs& dialogs_;
    IStudyWindowHost& host_;
};

} // namespace zazudi::workflow
