#pragma once

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::dialogs {

class TFormPreProcess;

struct PreProcessOutcome {
    // The dialog's answer: PreProcessForm::Result ok (1), cancel (2) or ignore (5).
    int result = 0;
    // The study after the stage: reopened over its new recording after OK (the one given is closed
    // then), the one given otherwise.
    study::TZazudiStudy* study = nullptr;
};

// The pre-processing stage of a study through the dialog, files included: a new recording file
// receives the copy; after OK the study is saved and closed, the copy takes the place of its
// recording and the study is opened again; after Ignore the copy goes and the study is saved (its
// gains and pacemaker flag); after Cancel the copy goes and nothing is saved. A replacement that
// fails deletes the copy and throws "error writing file" with the study kept closed; any other
// failure deletes the copy too.
PreProcessOutcome runPreProcessStage(TFormPreProcess& dialog, database::TZazudiDatabase& database,
                                     study::TZazudiStudy& study);

} // namespace zazudi::dialogs
