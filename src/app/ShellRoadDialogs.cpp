#include "app/ShellRoadDialogs.h"

#include <QApplication>

#include "app/NewestProcessedStudy.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/TFormPreProcess.h"
#include "dialogs/TFormProcess.h"
#include "dialogs/TFormStudyData.h"
#include "platform/TDateTime.h"
#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "study/TZazudiStudy.h"
#include "workflow/AcquisitionRun.h"

namespace zazudi::app {

std::optional<std::int32_t> ShellRoadDialogs::chooseStudy() {
    // A study shown in a window already is not opened twice.
    const auto studyId = newestProcessedStudy(database_);
    if (studyId && !database_.isStudyOpen(*studyId)) return studyId;
    platform::prompts().showInformation(platform::tr("No hay ningún estudio procesado para abrir."));
    return std::nullopt;
}

dialogs::TFormStudyData& ShellRoadDialogs::studyDataDialog() {
    if (!studyData_) studyData_ = new dialogs::TFormStudyData(&owner_, database_);
    return *studyData_;
}

std::optional<workflow::StudyDataAnswer> ShellRoadDialogs::newStudyData(const workflow::NewStudyDataRequest& request) {
    dialogs::TFormStudyData& dialog = studyDataDialog();
    dialog.newStudy = true;
    dialog.studyData = {};
    dialog.patientData = {};
    // A card without a readable start shows none.
    dialog.recordingStart = platform::parseStudyDate(request.recordingStart).value_or(0.0);
    dialog.recordingLength = request.recordingLength;
    dialog.recordingSource = request.recordingSource;
    dialog.recordingBattery = request.recordingBattery;
    if (dialogs::runModal(dialog) != QDialog::Accepted) return std::nullopt;
    return workflow::StudyDataAnswer{dialog.studyData, dialog.patientData};
}

workflow::DialogResult ShellRoadDialogs::acquire(study::TZazudiStudy& study, signal::TSource& source) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    workflow::AcquisitionRun run(source, *study.signal);
    const workflow::AcquisitionRun::Outcome outcome = run.run(nullptr);
    QApplication::restoreOverrideCursor();
    if (outcome == workflow::AcquisitionRun::Outcome::failed) {
        log::Traza::getInstance().print(log::modules::ADQ, "Error en la adquisición: %s (%s)",
                                        run.getErrorText().c_str(), run.getErrorDetail().c_str());
    }
    return outcome == workflow::AcquisitionRun::Outcome::completed ? workflow::DialogResult::ok
                                                                    : workflow::DialogResult::cancel;
}

void ShellRoadDialogs::downloadEvents(study::TZazudiStudy&) {}

void ShellRoadDialogs::clearRecorder() {}

dialogs::TFormPreProcess& ShellRoadDialogs::preProcessDialog() {
    if (!preProcess_) preProcess_ = new dialogs::TFormPreProcess(&owner_, database_);
    return *preProcess_;
}

dialogs::TFormProcess& ShellRoadDialogs::processDialog() {
    // The main window hides with the dialog when the run goes to the background.
    if (!process_) process_ = new dialogs::TFormProcess(&owner_, database_, &owner_);
    return *process_;
}

workflow::DialogResult ShellRoadDialogs::preProcess(study::TZazudiStudy& study, signal::TSignal& output) {
    dialogs::TFormPreProcess& dialog = preProcessDialog();
    dialog.setStudy(&study);
    dialog.setOutputSignal(&output);
    const int result = dialogs::runModal(dialog);
    // The road releases the output and may close the study next.
    dialog.setOutputSignal(nullptr);
    dialog.setStudy(nullptr);
    switch (result) {
    case static_cast<int>(workflow::DialogResult::ok): return workflow::DialogResult::ok;
    case static_cast<int>(workflow::DialogResult::ignore): return workflow::DialogResult::ignore;
    default: return workflow::DialogResult::cancel;
    }
}

workflow::DialogResult ShellRoadDialogs::process(study::TZazudiStudy& study) {
    dialogs::TFormProcess& dialog = processDialog();
    dialog.setStudy(&study);
    const int result = dialogs::runModal(dialog);
    dialog.setStudy(nullptr);
    return result == dialogs::TFormProcess::kOk ? workflow::DialogResult::ok : workflow::DialogResult::cancel;
}

bool ShellRoadDialogs::measureST(study::TZazudiStudy&) { return false; }

} // namespace zazudi::app
