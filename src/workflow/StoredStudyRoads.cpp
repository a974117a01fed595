/*
 * Opens a stored study or processes it again, picking the path from its stored status and from the
 * file that fails to load. New and damaged studies are settled by a question before they are
 * opened, because the answer changes what is stored; the others are opened first and handed to a
 * preparation chain at the stage their status calls for. A question that returns true has already
 * made the study ready in the database, and processAgain then opens it and runs the chain.
 * Failures end as a log line and an error prompt, and an unreadable beat or class file met while
 * opening leads on to an offer of reprocessing.
 */
#include "workflow/StoredStudyRoads.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "database/SmallStudyFiles.h"
#include "database/StudyData.h"
#include "database/TZazudiDatabase.h"
#include "database/UnreadableStudyFile.h"
#include "log/Traza.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"
#include "platform/ZazudiError.h"
#include "study/MissingBeats.h"
#include "study/TZazudiStudy.h"
#include "workflow/IRoadDialogs.h"
#include "workflow/IStudyWindowHost.h"
#include "workflow/PreparationChain.h"
#include "workflow/ReopenedStudy.h"
#include "workflow/RoadBusy.h"

namespace zazudi::workflow {
namespace {

// A study number that no record has: the failure without a text of its own.
struct NoSuchStudy {};

// The first %s is the number of beats held and the second the number the classification names, the
// order in which warnOfMissingBeats passes them.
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

// Tells whether an .events file is among those set aside. It has to be asked before
// warnOfSetAsideFiles, which empties the list it searches.
bool eventsMadeAnew(const study::TZazudiStudy& study) {
    for (const study::SetAsideFile& file : study.setAsideFiles) {
        if (file.file.extension() == ".events") return true;
    }
    return false;
}

// The study opens all the same, with the files the database made anew in place of the damaged or
// missing ones; the physician learns which, what stands in their place and where the damaged one
// was kept. The heart-rate extremes are the events the analyses give again.
void warnOfSetAsideFiles(study::TZazudiStudy& study, bool extremesMarkedAgain) {
    if (study.setAsideFiles.empty()) return;
    std::string text = database::setAsideFilesMessage(study.setAsideFiles);
    if (extremesMarkedAgain) {
        text += "\n\n" + platform::tr("Los eventos de frecuencia cardíaca mínima y máxima que falten se marcan de nuevo a partir del análisis.");
    }
    // The text is complete by now, so the list can go. Clearing it means a further call for the
    // same open study shows nothing.
    study.setAsideFiles.clear();
    platform::prompts().message(platform::MessageKind::Warning, text, platform::MessageButton::Ok,
                                platform::MessageButton::Ok);
}

// A file the study cannot be opened without: the user learns which. The prefix is the road's own
// failure text, logged in Spanish and shown translated.
void showUnreadableStudyFile(const database::UnreadableStudyFile& error, const char* prefix) {
    // The log line carries the full path and the detail; the prompt below gives the user only the
    // message made from the file.
    log::Traza::getInstance().printText(log::modules::GUI, std::string(prefix) + error.what() + " (" +
                                                               error.file().string() + ": " + error.detail() + ")");
    platform::prompts().showError(platform::tr(prefix) + database::unreadableStudyFileMessage(error.file()));
}

// The length of a recording as the user reads it: hours, minutes and seconds.
std::string recordedLength(double seconds) {
    // The fraction is cut off, not rounded: 3725.9 becomes 3725, which gives 3725 / 3600 = 1, 62 %
    // 60 = 2 and 3725 % 60 = 5, shown as "1:02:05". Hours do not wrap at a day, so 172800 s reads
    // "48:00:00".
    const long long whole = static_cast<long long>(seconds);
    return platform::formatC("%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
}

// Only an explicit Yes returns true; whatever else the prompt gives back leaves the study in
// place.
bool deleteConfirmed(std::int32_t studyId) {
    return platform::prompts().message(
               platform::MessageKind::Confirmation,
               platform::trWith("¿Eliminar el estudio %s y todos sus archivos? No se puede deshacer.",
                                {platform::formatInt(studyId)}),
               platform::MessageButton::Yes | platform::MessageButton::No,
               platform::MessageButton::No) == platform::MessageButton::Yes;
}

// The line is logged after the deletion has returned, so a deletion that throws leaves no entry
// claiming success; the exception goes up to the handlers of the road.
void deleteStudy(database::TZazudiDatabase& database, std::int32_t studyId) {
    database.deleteStudy(studyId);
    log::Traza::getInstance().print(log::modules::GUI, "Estudio %d eliminado", studyId);
}

// The files that processing writes anew from the recording: a study locked out by one of them is
// whole again once processed.
bool rebuiltByProcessing(const std::filesystem::path& file) {
    // The extension starts at the last dot and is compared with its case: "12.beats" matches,
    // "12.beats.old" does not. For files that do not match, the opening ends with the error
    // message and no reprocessing is offered.
    return file.extension() == ".class" || file.extension() == ".beats";
}

} // namespace

// The Sí, No and Cancelar lines describe what settleIncompleteStudy does with each button, so the
// wording and that method have to change together.
std::string StoredStudyRoads::incompleteStudyQuestion(std::int32_t studyId, double recordedSeconds) {
    return platform::trWith("La adquisición del estudio %s se interrumpió y el estudio quedó incompleto: su registro "
                            "guarda %s (horas:minutos:segundos) de lo copiado del grabador.\n\n"
                            "Sí: procesar lo copiado.\nNo: eliminar el estudio.\nCancelar: dejarlo como está.",
                            {platform::formatInt(studyId), recordedLength(recordedSeconds)});
}

std::string StoredStudyRoads::reprocessingQuestion(std::int32_t studyId, const std::filesystem::path& damagedFile,
                                                   double recordedSeconds) {
    const std::string number = platform::formatInt(studyId);
    // An empty path stands for a lost study file, as open() passes it for a damaged study.
    // Otherwise the file that failed is named without its folder.
    const std::string damage =
        damagedFile.empty()
            ? platform::trWith("Falta el archivo de datos del estudio %s.", {number})
            : platform::trWith("El archivo %s del estudio %s está dañado y no se puede leer.",
                               {damagedFile.filename().string(), number});
    return damage + "\n\n" +
           platform::trWith("Su registro (%s) está completo: al reprocesarlo se detectan y clasifican de nuevo sus "
                            "latidos. Se perderán los resultados y los cambios anteriores. ¿Desea reprocesar el "
                            "estudio ahora?",
                            {recordedLength(recordedSeconds)});
}

bool StoredStudyRoads::settleIncompleteStudy(std::int32_t studyId) {
    const std::optional<double> seconds = database_.recordedSeconds(studyId);
    const std::string number = platform::formatInt(studyId);
    // An unknown length and a length of zero are treated alike: there is nothing to process, so
    // deletion is the one thing offered and the result is false whatever the answer.
    if (!seconds || *seconds <= 0.0) {
        const platform::MessageButton answer = platform::prompts().message(
            platform::MessageKind::Warning,
            platform::trWith("La adquisición del estudio %s se interrumpió antes de copiar datos del grabador: no "
                             "hay nada que procesar. ¿Desea eliminar el estudio?",
                             {number}),
            platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::No);
        // One Yes is enough here, as the question is itself about deleting and no copied recording
        // is lost by it.
        if (answer == platform::MessageButton::Yes) deleteStudy(database_, studyId);
        return false;
    }
    const platform::MessageButton answer = platform::prompts().message(
        platform::MessageKind::Warning, incompleteStudyQuestion(studyId, *seconds),
        platform::MessageButton::Yes | platform::MessageButton::No | platform::MessageButton::Cancel,
        platform::MessageButton::Cancel);
    if (answer == platform::MessageButton::No) {
        // In this prompt No means delete, while in the other questions it means leave things
        // alone. The second question keeps a No given out of habit from removing a recording.
        if (deleteConfirmed(studyId)) deleteStudy(database_, studyId);
        return false;
    }
    if (answer != platform::MessageButton::Yes) return false;
    // Has to happen before true is returned, because the caller goes straight on to processAgain,
    // which opens the study from what is stored.
    database_.keepIncompleteStudy(studyId);
    return true;
}

bool StoredStudyRoads::offerReprocessing(std::int32_t studyId, const std::filesystem::path& damagedFile) {
    const std::optional<double> seconds = database_.recordedSeconds(studyId);
    const std::string number = platform::formatInt(studyId);
    // Without a readable recording there is nothing to rebuild the beats from, so reprocessing is
    // not offered.
    if (!seconds || *seconds <= 0.0) {
        const platform::MessageButton answer = platform::prompts().message(
            platform::MessageKind::Warning,
            platform::trWith("El estudio %s está dañado y su registro no se puede leer: no se puede recuperar. "
                             "¿Desea eliminar el estudio?",
                             {number}),
            platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::No);
        // Deletion takes two Yes answers here, unlike the empty recording in
        // settleIncompleteStudy: a damaged study may have been worked on before.
        if (answer == platform::MessageButton::Yes && deleteConfirmed(studyId)) deleteStudy(database_, studyId);
        return false;
    }
    const platform::MessageButton answer = platform::prompts().message(
        platform::MessageKind::Warning, reprocessingQuestion(studyId, damagedFile, *seconds),
        platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::No);
    if (answer != platform::MessageButton::Yes) return false;
    // Nothing stored is touched until the user has said Yes. The path may be empty, when it is the
    // study file itself that is missing.
    database_.prepareReprocessing(studyId, damagedFile);
    return true;
}

// Expects a study that settleIncompleteStudy or offerReprocessing has just made ready. It catches
// nothing itself, so its failures take the text of whichever road called it.
void StoredStudyRoads::processAgain(std::int32_t studyId) {
    PreparationChain chain(database_, dialogs_, host_, ChainRoad::reprocessing);
    study::TZazudiStudy* study = database_.openStudy(studyId);
    // NoSuchStudy is not a std::exception, so it passes the typed handlers and ends in catch
    // (...), which shows the unspecified-error text.
    if (!study) throw NoSuchStudy{};
    chain.setStudy(study);
    // The flag is false because this road marks no heart-rate extremes, so the warning must not
    // promise them.
    warnOfSetAsideFiles(*study, false);
    if (chain.runFromPreProcessing()) {
        log::Traza::getInstance().printText(log::modules::GUI, "Estudio abierto Id:" + std::to_string(studyId));
    }
}

void StoredStudyRoads::open() {
    const RoadBusy busy(host_);
    const std::optional<std::int32_t> studyId = dialogs_.chooseStudy();
    if (!studyId) return;
    host_.repaintHome();
    try {
        // A study still new had its acquisition interrupted, and a damaged one has lost its study
        // file: opened as stored, the first would have its recording replaced by an empty one.
        const std::optional<std::int32_t> status = database_.studyStatus(*studyId);
        // The status is optional, and an empty one equals neither constant: a number without a
        // status goes on to openStudy and ends as NoSuchStudy if that returns null.
        if (status == database::NEW_STUDY) {
            if (settleIncompleteStudy(*studyId)) processAgain(*studyId);
            return;
        }
        if (status == database::DAMAGED_STUDY) {
            if (offerReprocessing(*studyId, {})) processAgain(*studyId);
            return;
        }
        PreparationChain chain(database_, dialogs_, host_, ChainRoad::opening);
        study::TZazudiStudy* study = database_.openStudy(*studyId);
        if (!study) throw NoSuchStudy{};
        chain.setStudy(study);
        // The status decides where the chain starts: an acquired study still has to be processed,
        // a processed one only needs its analyses.
        switch (study->status) {
        case database::ACQUIRED_STUDY:
            warnOfSetAsideFiles(*study, false);
            // A chain that returns false here ends the road without the "Estudio abierto" line.
            if (!chain.runFromProcessNow()) return;
            break;
        case database::PROCESSED_STUDY: {
            // Taken before the warning clears the list. The same value goes to the warning and to
            // the chain, so the user is told of extremes being marked again exactly when the chain
            // is asked to mark them.
            const bool markExtremes = eventsMadeAnew(*study);
            warnOfSetAsideFiles(*study, markExtremes);
            warnOfMissingBeats(*study);
            chain.runFromAnalysis(markExtremes);
            break;
        }
        default:
            throw platform::ZazudiError(platform::tr("Esta función aún no está implementada."));
        }
        log::Traza::getInstance().printText(log::modules::GUI, "Estudio abierto Id:" + std::to_string(*studyId));
    } catch (const database::UnreadableStudyFile& error) {
        showUnreadableStudyFile(error, "Error al abrir estudio: ");
        // By now the locals of the try block are destroyed, the chain among them, so reprocessing
        // starts with a new one. The handlers below do not cover an exception thrown from inside
        // this one, which is why reprocessLockedOut catches its own. The path belongs to the
        // error, which lives until this handler ends.
        if (rebuiltByProcessing(error.file())) reprocessLockedOut(*studyId, error.file());
    } catch (const std::exception& error) {
        log::Traza::getInstance().printText(log::modules::GUI, std::string("Error al abrir estudio: ") + error.what());
        platform::prompts().showError(platform::tr("Error al abrir estudio: ") + platform::userErrorText(error));
    } catch (...) {
        log::Traza::getInstance().printText(log::modules::GUI, "Error no especificado al abrir estudio");
        platform::prompts().showError(platform::tr("Error no especificado al abrir estudio"));
    }
}

// An exception leaving a noexcept function ends the program, so both handlers are needed. Another
// unreadable file met here gets an error prompt and no second offer, which keeps the road from
// going round in circles.
void StoredStudyRoads::reprocessLockedOut(std::int32_t studyId, const std::filesystem::path& damagedFile) noexcept {
    try {
        if (offerReprocessing(studyId, damagedFile)) processAgain(studyId);
    } catch (const std::exception& error) {
        log::Traza::getInstance().printText(log::modules::GUI,
                                            std::string("Error al reprocesar el estudio: ") + error.what());
        platform::prompts().showError(platform::tr("Error al reprocesar el estudio: ") + platform::userErrorText(error));
    } catch (...) {
        log::Traza::getInstance().printText(log::modules::GUI, "Error no especificado al reprocesar el estudio");
        platform::prompts().showError(platform::tr("Error no especificado al reprocesar el estudio"));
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
    // The number is kept apart from the object, which is gone once its window has closed.
    const std::int32_t studyId = shown->studyID;
    try {
        // Stored before the window closes: once the save has succeeded, the study is acquired on
        // disk even if the window stays open or a later step throws.
        shown->status = database::ACQUIRED_STUDY;
        database_.saveStudy(*shown);
        // The window's study goes with it; a window that stays open keeps it (it said why).
        if (!host_.closeStudyWindow(*shown)) return;
        PreparationChain chain(database_, dialogs_, host_, ChainRoad::reprocessing);
        // reopenStudy throws instead of returning null, so the pointer needs no check before the
        // chain gets it.
        study::TZazudiStudy* study = &reopenStudy(database_, studyId);
        chain.setStudy(study);
        warnOfSetAsideFiles(*study, false);
        chain.runFromPreProcessing();
    } catch (const database::UnreadableStudyFile& error) {
        // Names the file and stops there; unlike open(), no reprocessing is offered, since this
        // road was already the reprocessing.
        showUnreadableStudyFile(error, "Error al reprocesar el estudio: ");
    } catch (const std::exception& error) {
        log::Traza::getInstance().printText(log::modules::GUI,
                                            std::string("Error al reprocesar el estudio: ") + error.what());
        platform::prompts().showError(platform::tr("Error al reprocesar el estudio: ") + platform::userErrorText(error));
    } catch (...) {
        log::Traza::getInstance().printText(log::modules::GUI, "Error no especificado al reprocesar el estudio");
        platform::prompts().showError(platform::tr("Error no especificado al reprocesar el estudio"));
    }
}

} // namespace zazudi::workflow
