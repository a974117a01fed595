#pragma once

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::dialogs {

class TFormPreProcess;

// The pre-processing stage through the dialog, with the files as every road handles them
// (workflow::preProcessRecording): the dialog writes into a new recording file, which takes the
// place of the study's recording after OK (`study` then points to the study opened again, null
// when the replacement failed) and is deleted otherwise; after Ignore the study is saved with the
// gains and pacemaker flag chosen. Returns the dialog's answer, a PreProcessForm::Result (1, 2 or
// 5). Failures throw with the new file deleted.
int runPreProcessStage(TFormPreProcess& dialog, database::TZazudiDatabase& database, study::TZazudiStudy*& study);

} // namespace zazudi::dialogs
