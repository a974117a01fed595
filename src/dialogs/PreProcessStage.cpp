#include "dialogs/PreProcessStage.h"

#include <memory>

#include "database/TZazudiDatabase.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/TFormPreProcess.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"

namespace zazudi::dialogs {

PreProcessOutcome runPreProcessStage(TFormPreProcess& dialog, database::TZazudiDatabase& database,
                                     study::TZazudiStudy& study) {
    const std::int32_t fileNumber = database.createEcgFile(study);
    PreProcessOutcome outcome{0, &study};
    try {
        std::unique_ptr<signal::TSignal> output = database.openEcgFile(fileNumber);
        dialog.setStudy(&study);
        dialog.setOutputSignal(output.get());
        outcome.result = runModal(dialog);
        // The dialog lets go of the output before it goes.
        dialog.setOutputSignal(nullptr);
        database.releaseSignal(output);
    } catch (...) {
        database.deleteEcgFile(fileNumber);
        throw;
    }
    if (outcome.result != static_cast<int>(PreProcessForm::Result::ok)) {
        database.deleteEcgFile(fileNumber);
        if (outcome.result == static_cast<int>(PreProcessForm::Result::ignore)) database.saveStudy(study);
        return outcome;
    }
    const std::int32_t studyId = study.studyID;
    database.saveStudy(study);
    database.closeStudy(&study);
    outcome.study = nullptr;
    if (!database.replaceEcgFile(fileNumber, studyId)) {
        database.deleteEcgFile(fileNumber);
        throw platform::ZazudiError("error writing file", "no se pudo reemplazar el registro del estudio");
    }
    outcome.study = database.openStudy(studyId);
    return outcome;
}

} // namespace zazudi::dialogs
