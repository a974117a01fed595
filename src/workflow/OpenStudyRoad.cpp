/*
 * Lets the stored status of a chosen study decide where a PreparationChain takes over. The chain
 * lives inside the try block, so it is already destroyed when a handler of run logs the failure
 * and shows the message.
 */
#include "workflow/OpenStudyRoad.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "database/StudyData.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiStudy.h"
#include "workflow/IRoadDialogs.h"
#include "workflow/IStudyWindowHost.h"
#include "workflow/PreparationChain.h"
#include "workflow/RoadBusy.h"

namespace zazudi::workflow {
namespace {

// A study number that no record has: the failure without a text of its own.
struct NoSuchStudy {};

} // namespace

void OpenStudyRoad::run() {
    const RoadBusy busy(host_);
    const std::optional<std::int32_t> studyId = dialogs_.chooseStudy();
    // Leaving the dialog without a choice is no failure: nothing is logged or shown.
    if (!studyId) return;
    host_.repaintHome();
    try {
        // Built before the study is opened, so that only the null test stands between openStudy
        // and the handover in setStudy.
        PreparationChain chain(database_, dialogs_, host_, ChainRoad::opening);
        study::TZazudiStudy* study = database_.openStudy(*studyId);
        // Not derived from std::exception, so it passes the first handler and is shown as an
        // unspecified error.
        if (!study) throw NoSuchStudy{};
        chain.setStudy(study);
        switch (study->status) {
        case database::ACQUIRED_STUDY:
            // False ends the road without an error and without the log line of an opened study.
            if (!chain.runFromProcessNow()) return;
            break;
        case database::PROCESSED_STUDY:
            chain.runFromAnalysis();
            break;
        default:
            throw platform::ZazudiError(platform::tr("Esta función aún no está implementada."));
        }
        log::Traza::getInstance().printText(log::modules::GUI, "Estudio abierto Id:" + std::to_string(*studyId));
    } catch (const std::exception& error) {
        log::Traza::getInstance().printText(log::modules::GUI, std::string("Error al abrir estudio: ") + error.what());
        platform::prompts().showError(platform::tr("Error al abrir estudio: ") + error.what());
    } catch (...) {
        log::Traza::getInstance().printText(log::modules::GUI, "Error no especificado al abrir estudio");
        platform::prompts().showError(platform::tr("Error no especificado al abrir estudio"));
    }
}

} // namespace zazudi::workflow
