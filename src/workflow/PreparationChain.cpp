/*
 * Takes one study from the first question to its window, with study_ as the state that each stage
 * reads and some replace. A stage that ends the road closes the study and returns false, and the
 * run methods then call nothing further. The stages that work on the study dereference study_
 * unchecked, so it must be set first and none of them may follow a false. The analyses are built
 * by analyse() and given away by display(), which therefore comes last.
 */
#include "workflow/PreparationChain.h"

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
#include "workflow/IRoadDialogs.h"
#include "workflow/IStudyWindowHost.h"
#include "workflow/MinMaxEvents.h"
#include "workflow/PreProcessedRecording.h"
#include "workflow/ReopenedStudy.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::workflow {
namespace {

// A cancel, or a value outside the enumerators, ends as cancelled, the outcome that discards the
// new file.
PreProcessOutcome outcomeOf(DialogResult result) {
    switch (result) {
    case DialogResult::ok: return PreProcessOutcome::written;
    case DialogResult::ignore: return PreProcessOutcome::ignored;
    case DialogResult::cancel: break;
    }
    return PreProcessOutcome::cancelled;
}

} // namespace

PreparationChain::PreparationChain(database::TZazudiDatabase& database, IRoadDialogs& dialogs, IStudyWindowHost& host,
                                   ChainRoad road)
    : database_(database), dialogs_(dialogs), host_(host), road_(road) {}

// Goes through closeUnheld, which catches a failing close, because an exception leaving a
// destructor would end the program.
PreparationChain::~PreparationChain() { closeUnheld(); }

void PreparationChain::log(const char* text) const {
    if (road_ == ChainRoad::newStudy) log::Traza::getInstance().printText(log::modules::GUI, text);
}

void PreparationChain::closeStudy() {
    analyses_.reset();
    study::TZazudiStudy* study = study_;
    // Cleared before the close, so that a close that throws is not tried a second time from
    // closeUnheld. With no study held, the call only drops the analyses.
    study_ = nullptr;
    if (study) database_.closeStudy(study);
}

void PreparationChain::closeUnheld() noexcept {
    if (shown_) return;
    // Read before the close, since study_ is already null when a handler logs the number; 0 stands
    // for no study.
    const std::int32_t studyId = study_ ? study_->studyID : 0;
    try {
        closeStudy();
    } catch (const std::exception& error) {
        log::Traza::getInstance().print(log::modules::GUI, "Error al cerrar el estudio %d: %s", studyId, error.what());
    } catch (...) {
        log::Traza::getInstance().print(log::modules::GUI, "Error no especificado al cerrar el estudio %d", studyId);
    }
}

bool PreparationChain::runFromProcessNow() {
    return askProcessNow() && runFromPreProcessing();
}

bool PreparationChain::runFromPreProcessing() {
    // Evaluated left to right: process() must see the study object that preProcess() may have put
    // in study_, and is skipped when that stage ended the road.
    if (!preProcess() || !process()) return false;
    measureST();
    analyse();
    if (road_ == ChainRoad::newStudy) markExtremes();
    display();
    return true;
}

void PreparationChain::runFromAnalysis(bool markMissingExtremes) {
    analyse();
    if (markMissingExtremes) createMissingMinMaxEvents(*study_);
    display();
}

bool PreparationChain::askProcessNow() {
    log("Pregunta al usuario si desea procesar el ECG");
    const platform::MessageButton answer = platform::prompts().message(
        platform::MessageKind::Confirmation,
        platform::tr("A continuación se procesará el ECG. Si lo desea puede dejar esta etapa para un momento posterior ¿Desea procesar el ECG ahora?"),
        platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::Yes);
    if (answer == platform::MessageButton::Yes) return true;
    closeStudy();
    return false;
}

bool PreparationChain::preProcess() {
    log("Iniciar el pre-procesamiento");
    // Reads study_ when called, not when created; at that moment the original study is still open.
    const auto write = [this](signal::TSignal& output) { return outcomeOf(dialogs_.preProcess(*study_, output)); };
    // study_ is passed by reference and may come back as another object. If the call throws after
    // closing the study, study_ is null and closeUnheld has nothing left to close.
    const PreProcessOutcome outcome = preProcessRecording(
        database_, study_, write,
        road_ == ChainRoad::newStudy ? PreProcessSentences::logged : PreProcessSentences::silent);
    if (outcome == PreProcessOutcome::cancelled) {
        platform::prompts().showInformation(
            platform::tr("El procesamiento no fue completado. Deberá re-procesar el ECG en otro momento. "));
        // A cancelled outcome leaves the study open, so it is closed here.
        closeStudy();
        if (road_ == ChainRoad::reprocessing) {
            log::Traza::getInstance().printText(log::modules::GUI, "Pre-procesamiento cancelado");
        }
        return false;
    }
    if (outcome == PreProcessOutcome::written && road_ == ChainRoad::reprocessing) {
        log::Traza::getInstance().printText(log::modules::GUI, "Estudio pre-procesado");
    }
    return true;
}

bool PreparationChain::process() {
    log("Iniciar procesamiento");
    const DialogResult result = dialogs_.process(*study_);
    log("Procesamiento cancelado o erroneo. Confirmar para continuar");
    // Only a cancel raises the question; other results go straight on to the save.
    if (result == DialogResult::cancel) {
        const platform::MessageButton answer = platform::prompts().message(
            platform::MessageKind::Confirmation,
            platform::tr("El procesamiento no fue completado. Puede re-procesar el ECG en otro momento, o bien continuar con el análisis incompleto.\n ¿Desea proseguir el estudio con el análisis de latidos incompleto?"),
            platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::Yes);
        // Any answer but Yes stops before the status changes, so the study keeps the status it
        // had. Yes marks it processed even with incomplete beats.
        if (answer != platform::MessageButton::Yes) {
            log("Procesamiento cancelado. Cierra el estudio");
            closeStudy();
            return false;
        }
    }
    log("Actualizar el estado del estudio");
    study_->status = database::PROCESSED_STUDY;
    database_.saveStudy(*study_);
    return true;
}

void PreparationChain::measureST() {
    log("Realizar mediciones ST");
    dialogs_.measureST(*study_);
    // The other roads keep the same study object; on the new-study road, references to the study
    // taken before this stage no longer hold after it.
    if (road_ != ChainRoad::newStudy) return;
    const std::int32_t studyId = study_->studyID;
    closeStudy();
    study_ = &reopenStudy(database_, studyId);
}

void PreparationChain::analyse() {
    log("Crear análisis para el estudio");
    // Built on the object study_ points to now, so this must come after the stages that may
    // replace it.
    analyses_ = std::make_unique<StudyAnalyses>(*study_);
    analyses_->createAnalyses(database_);
    log("Actualizar resultados del análisis");
    host_.updateStudyResults(*study_);
}

void PreparationChain::markExtremes() {
    log("Crear eventos FC Max y Min");
    createMinMaxEvent(*study_);
}

void PreparationChain::display() {
    // From here the window holds the study, also when it fails to take it.
    shown_ = true;
    // Moving the analyses leaves analyses_ empty, while study_ still points to the study.
    // closeUnheld leaves it alone because shown_ is set.
    host_.showStudy(*study_, std::move(analyses_));
}

} // namespace zazudi::workflow
