#include "workflow/StoredStudyRoads.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "database/StudyData.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "study/MissingBeats.h"
#include "study/TZazudiStudy.h"
#include "workflow/IRoadDialogs.h"
#include "workflow/IStudyWindowHost.h"
#include "workflow/PreparationChain.h"
#include "workflow/RoadBusy.h"

namespace zazudi::workflow {
namespace {

// A study number that no record has: the failure without a text of its own.
struct NoSuchStudy {};

constexpr const char* kBeatFileCutShort =
    "El archivo de latidos de este estudio está incompleto: guarda %s latidos y su clasificación nombra %s. Las "
    "vistas y el informe muestran solo los latidos guardados; reprocese el estudio para recuperar los demás.";

// The study opens all the same: what its files hold can still be read, and reprocessing it from
// its recording restores the beats.
void warnOfMissingBeats(study::TZazudiStudy& study) {
    const std::optional<study::MissingBeats> missing = study::missingBeats(study);
    if (!missing) return;
    log::Traza::getInstance().print(log::modules::GUI, "Archivo de latidos incompleto, estudio %d: %d latidos de %d",
                                    study.studyID, missing->held, missing->named);
    platform::prompts().message(
        platform::MessageKind::Warning,
        platform::trWith(kBeatFileCutShort, {platform::formatInt(missing->held), platform::formatInt(missing->named)}),
        platform::MessageButton::Ok, platform::MessageButton::Ok);
}

} // namespace

void StoredStudyRoads::open() {
    const RoadBusy busy(host_);
    const std::optional<std::int32_t> studyId = dialogs_.chooseStudy();
    if (!studyId) return;
    host_.repaintHome();
    try {
        PreparationChain chain(database_, dialogs_, host_, ChainRoad::opening);
        study::TZazudiStudy* study = database_.openStudy(*studyId);
        if (!study) throw NoSuchStudy{};
        chain.setStudy(study);
        switch (study->status) {
        case database::ACQUIRED_STUDY:
            if (!chain.runFromProcessNow()) return;
            break;
        case database::PROCESSED_STUDY:
            warnOfMissingBeats(*study);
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

void StoredStudyRoads::reprocess() {
    const RoadBusy busy(host_);
    const platform::MessageButton answer = platform::prompts().message(
        platform::MessageKind::Warning,
        platform::tr("ATENCIÓN: Se perderán los resultados del procesamiento actual y los cambios realizados. ¿Está seguro que desea procesar nuevamente el estudio?"),
        platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::No);
    if (answer != platform::MessageButton::Yes) return;
    study::TZazudiStudy* shown = host_.activeStudy();
    if (!shown) return;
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
