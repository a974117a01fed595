/*
 * Draws two dialogs of a study's preparation, each twice: as it opens, then after simulated clicks
 * on its options. Both pictures come from one dialog object, so the second keeps the state of the
 * first.
 */
#include "WorkflowDialogSnapshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "SnapshotContext.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/TFormPreProcess.h"
#include "dialogs/TFormProcess.h"
#include "signal/TSignal.h"

namespace zazudi::tools {
namespace {

void draw(SnapshotContext& context, QWidget& window, const std::string& name) {
    // Delivers the events queued by show() or a click, so the picture has the current state.
    QApplication::processEvents();
    context.save(window, name);
}

} // namespace

void renderPreProcessDialog(SnapshotContext& context) {
    database::TZazudiDatabase& database = context.database();
    study::TZazudiStudy& study = context.study();
    const std::int32_t fileNumber = database.createEcgFile(study);
    std::unique_ptr<signal::TSignal> output = database.openEcgFile(fileNumber);
    {
        // This block destroys the dialog, which was given a bare pointer to the signal, before the
        // signal is released.
        dialogs::TFormPreProcess dialog(nullptr, database);
        dialog.setStudy(&study);
        dialog.setOutputSignal(output.get());
        dialog.show();
        draw(context, dialog, "pre-process-dialog");
        dialog.checkDenoise->click();
        dialog.checkInvert[1]->click();
        draw(context, dialog, "pre-process-dialog-options");
        dialog.btContinue->click();
        dialog.setOutputSignal(nullptr);
    }
    database.releaseSignal(output);
    database.deleteEcgFile(fileNumber);
}

void renderProcessDialog(SnapshotContext& context) {
    dialogs::TFormProcess dialog(nullptr, context.database(), nullptr);
    dialog.setStudy(&context.study());
    dialog.show();
    draw(context, dialog, "process-dialog");
    // click() also emits clicked(), which setChecked() would not; on the check box below it
    // toggles whatever state the dialog opened with.
    dialog.rbSelection->click();
    dialog.checkAnotaciones->click();
    draw(context, dialog, "process-dialog-selection");
    dialog.close();
}

} // namespace zazudi::tools
