/*
 * Puts the study on display back to acquired and prepares it again from pre-processing, in a fixed
 * order: confirm, store the new status, close the window, open the study by number, run the chain.
 * Because the status is stored before the window closes, a failure further on still finds the
 * study acquired on disk. Exceptions from the save onwards end as a log line and an error prompt.
 */
#include "workflow/ReprocessStudyRoad.h"

#include <cstdint>
#include <exception>
#include <string>

#include "database/StudyData.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiStudy.h"
#include "workflow/IStudyWindowHost.h"
#include "workflow/PreparationChain.h"
#include "workflow/RoadBusy.h"

namespace zazudi::workflow {

void ReprocessStudyRoad::run() {
    // Declared outside the try, so the host stays busy while the handlers show their error and is
    // released on each return.
    const RoadBusy busy(host_);
    const platform::MessageButton answer = platform::prompts().message(
        platform::MessageKind::Warning,
        platform::tr("ATENCIÓN: Se perderán los resultados del procesamiento actual y los cambios realizados. ¿Está seguro que desea procesar nuevamente el estudio?"),
        platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::No);
    if (answer != platform::MessageButton::Yes) return;
    study::TZazudiStudy* shown = host_.activeStudy();
    if (!shown) return;
    // Copied while the object still exists: closing the window takes the study with it, and only
    // the number can find it again.
    const std::int32_t studyId = shown->studyID;
    try {
        shown->status = database::ACQUIRED_STUDY;
        database_.saveStudy(*shown);
        // The window's study goes with it; a window that stays open keeps it (it said why).
        if (!host_.closeStudyWindow(*shown)) return;
        PreparationChain chain(database_, dialogs_, host_, ChainRoad::reprocessing);
        study::TZazudiStudy* study = database_.openStudy(studyId);
        if (!study) {
            throw platform::ZazudiError(platform::tr("El estudio no se pudo abrir de nuevo."),
                                        "estudio " + std::to_string(studyId));
        }
        chain.setStudy(study);
        chain.runFromPreProcessing();
    } catch (const std::exception& error) {
        log::Traza::getInstance().printText(log::modules::GUI,
                                            std::string("Error al reprocesar el estudio: ") + error.what());
        platform::prompts().showError(platform::tr("Error al reprocesar el estudio: ") + error.what());
    } catch (...) {
        log::Traza::getInstance().printText(log::modules::GUI, "Error no especificado al reprocesar el estudio");
        platform::prompts().showError(platform::tr("Error no especificado al reprocesar el estudio"));
    }
}

} // namespace zazudi::workflow
