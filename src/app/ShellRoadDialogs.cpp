#include "app/ShellRoadDialogs.h"

#include "acquisition/TFormAcquire.h"
#include "acquisition/TFormClearRecorder.h"
#include "acquisition/TFormDumpRecorderEvents.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/TFormOpenStudy.h"
#include "dialogs/TFormPreProcess.h"
#include "dialogs/TFormProcess.h"
#include "dialogs/TFormStudyData.h"
#include "log/Traza.h"
#include "platform/TDateTime.h"
#include "study/TZazudiStudy.h"
#include "views/TFormUserSTMeasure.h"

namespace zazudi::app {

namespace {

// The dialog start-up made as a child of the owner, else one made now; kept for the next use.
template <typename Dialog, typename Make>
Dialog& dialogOf(QWidget& owner, Dialog*& kept, Make make) {
    // findChild matches by meta-object: a class without its own would match any dialog.
    static_assert(QtPrivate::HasQ_OBJECT_Macro<Dialog>::Value, "a dialog found by its type needs Q_OBJECT");
    if (!kept) kept = owner.findChild<Dialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (!kept) kept = make();
    return *kept;
}

} // namespace

std::optional<std::int32_t> ShellRoadDialogs::chooseStudy() {
    dialogs::TFormOpenStudy& dialog =
        dialogOf(owner_, openStudy_, [this] { return new dialogs::TFormOpenStudy(&owner_, database_); });
    if (dialogs::runModal(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.selectedStudyID;
}

dialogs::TFormStudyData& ShellRoadDialogs::studyDataDialog() {
    return dialogOf(owner_, studyData_, [this] { return new dialogs::TFormStudyData(&owner_, database_); });
}

std::optional<workflow::StudyDataAnswer> ShellRoadDialogs::newStudyData(const workflow::NewStudyDataRequest& request) {
    dialogs::TFormStudyData& dialog = studyDataDialog();
    dialog.newStudy = true;
    dialog.studyData = unfinished_ ? unfinished_->study : database::StudyData{};
    dialog.patientData = unfinished_ ? unfinished_->patient : database::PatientData{};
    // A card without a readable start shows none.
    dialog.recordingStart = platform::parseStudyDate(request.recordingStart).value_or(0.0);
    dialog.recordingLength = request.recordingLength;
    dialog.recordingSource = request.recordingSource;
    dialog.recordingBattery = request.recordingBattery;
    if (dialogs::runModal(dialog) != QDialog::Accepted) {
        unfinished_.reset();
        return std::nullopt;
    }
    unfinished_ = workflow::StudyDataAnswer{dialog.studyData, dialog.patientData};
    return unfinished_;
}

workflow::DialogResult ShellRoadDialogs::acquire(study::TZazudiStudy& study, std::shared_ptr<signal::TSource> source) {
    unfinished_.reset();
    acquisition::TFormAcquire& dialog =
        dialogOf(owner_, acquire_, [this] { return new acquisition::TFormAcquire(&owner_, database_); });
    // The dialog and, after an abort, its worker hold the only shares of the source from here.
    dialog.setSource(std::move(source));
    dialog.setStudy(&study);
    const int result = dialogs::runModal(dialog);
    dialog.setSource(nullptr);
    dialog.setStudy(nullptr);
    if (!dialog.getErrorText().empty()) {
        // The user saw the text; the log keeps what the error says besides.
        log::Traza::getInstance().print(log::modules::ADQ, "Error en la adquisición: %s (%s)",
                                        dialog.getErrorText().c_str(), dialog.getErrorDetail().c_str());
    }
    return result == acquisition::AcquireForm::kOk ? workflow::DialogResult::ok : workflow::DialogResult::cancel;
}

bool ShellRoadDialogs::downloadEvents(study::TZazudiStudy& study) {
    acquisition::TFormDumpRecorderEvents& dialog = dialogOf(
        owner_, dumpEvents_, [this] { return new acquisition::TFormDumpRecorderEvents(&owner_, database_); });
    dialog.setStudy(&study);
    const int result = dialogs::runModal(dialog);
    // The dialog is kept for the next use; it must not keep a study that may be closed by then.
    dialog.setStudy(nullptr);
    return result == acquisition::TFormDumpRecorderEvents::resultYes;
}

void ShellRoadDialogs::clearRecorder() {
    dialogs::runModal(dialogOf(owner_, clearRecorder_,
                               [this] { return new acquisition::TFormClearRecorder(&owner_, database_); }));
}

dialogs::TFormPreProcess& ShellRoadDialogs::preProcessDialog() {
    return dialogOf(owner_, preProcess_, [this] { return new dialogs::TFormPreProcess(&owner_, database_); });
}

dialogs::TFormProcess& ShellRoadDialogs::processDialog() {
    // The main window hides with the dialog when the run goes to the background.
    return dialogOf(owner_, process_, [this] { return new dialogs::TFormProcess(&owner_, database_, &owner_); });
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

views::TFormUserSTMeasure& ShellRoadDialogs::userSTMeasureDialog() {
    return dialogOf(owner_, userSTMeasure_, [this] { return new views::TFormUserSTMeasure(&owner_); });
}

// The callers go on whatever the result; they only need to know whether a pass changed beats.
bool ShellRoadDialogs::measureST(study::TZazudiStudy& study) {
    views::TFormUserSTMeasure& dialog = userSTMeasureDialog();
    dialog.setStudy(&study);
    struct Release {
        views::TFormUserSTMeasure& dialog;
        ~Release() { dialog.setStudy(nullptr); }
    } release{dialog};
    dialog.execute();
    return dialog.started;
}

} // namespace zazudi::app
