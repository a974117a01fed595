#pragma once

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::workflow {

class IRoadDialogs;
class IStudyWindowHost;

// "Reprocesar": once the user confirms that the results and the edits will be lost, the study of
// the current study window is saved acquired, its window closed, and the study opened again (its
// beats and classes empty) to run the preparation chain from pre-processing to a new window. The
// study's events, edited results and report data stay, the heart-rate extremes of the first
// processing included (none are added).
//
// Failures are logged and shown ("Error al reprocesar el estudio: " and the text); run never
// throws. No study stays open without a window, whatever ends the road: the study is then stored
// acquired, and opening it offers processing.
class ReprocessStudyRoad {
public:
    ReprocessStudyRoad(database::TZazudiDatabase& database, IRoadDialogs& dialogs, IStudyWindowHost& host)
        : database_(database), dialogs_(dialogs), host_(host) {}

    void run();

private:
    database::TZazudiDatabase& database_;
    IRoadDialogs& dialogs_;
    IStudyWindowHost& host_;
};

} // namespace zazudi::workflow
