/*
 * Runs the pre-processing dialog as the writing step of workflow::preProcessRecording, translating
 * the dialog's integer answer into the outcome that decides what happens to the files.
 */
#include "dialogs/PreProcessStage.h"

#include "dialogs/TFormPreProcess.h"
#include "workflow/PreProcessedRecording.h"

namespace zazudi::dialogs {

int runPreProcessStage(TFormPreProcess& dialog, database::TZazudiDatabase& database, study::TZazudiStudy*& study) {
    using Result = PreProcessForm::Result;
    // Any answer other than OK or Ignore counts as cancelled, as does a callback that never ran.
    int result = static_cast<int>(Result::cancel);
    workflow::preProcessRecording(database, study, [&](signal::TSignal& output) {
        result = dialog.runOn(*study, output);
        if (result == static_cast<int>(Result::ok)) return workflow::PreProcessOutcome::written;
        if (result == static_cast<int>(Result::ignore)) return workflow::PreProcessOutcome::ignored;
        return workflow::PreProcessOutcome::cancelled;
    });
    return result;
}

} // namespace zazudi::dialogs
