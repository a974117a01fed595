#pragma once

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::workflow {

class IRoadDialogs;
class IStudyWindowHost;

// "Abrir estudio": the study chosen in the open-study dialog goes on from the state it was saved
// in. An acquired study is offered processing and runs the preparation chain from the process-now
// question; a processed one goes straight to its analyses and its window; a new one is refused
// ("Esta función aún no está implementada."). The last line of an opening is "Estudio abierto
// Id:" with the number.
//
// Failures are logged and shown ("Error al abrir estudio: " and the text); run never throws. No
// study stays open without a window, whatever ends the road.
class OpenStudyRoad {
public:
    OpenStudyRoad(database::TZazudiDatabase& database, IRoadDialogs& dialogs, IStudyWindowHost& host)
        : database_(database), dialogs_(dialogs), host_(host) {}

    void run();

private:
    database::TZazudiDatabase& database_;
    IRoadDialogs& dialogs_;
    IStudyWindowHost& host_;
};

} // namespace zazudi::workflow
