/*
 * Takes a memory-card recording from the card prompt to a prepared study, in two halves. run
 * gathers what is needed before a study exists: the card's header, the battery warning and the
 * study data; leaving during that half makes no study. createAndPrepare then builds a
 * RecordingInput, makes the study from it, lets the acquisition dialog copy the samples and hands
 * over to the preparation chain. What the second half throws comes back to run, which logs and
 * shows it. The chain holds the study from its creation on, so it must let go of the study before
 * that is discarded.
 */
#include "workflow/RecorderStudyRoad.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "database/StudyData.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"
#include "platform/ZazudiError.h"
#include "signal/TMemoryCardSource.h"
#include "study/TZazudiStudy.h"
#include "workflow/IRoadDialogs.h"
#include "workflow/IStudyWindowHost.h"
#include "workflow/PreparationChain.h"
#include "workflow/RecordingInput.h"
#include "workflow/RoadBusy.h"

namespace zazudi::workflow {
namespace {

constexpr const char* kSourceKey = "adquisition/source";

void logStep(const char* text) { log::Traza::getInstance().printText(log::modules::GUI, text); }

// Local time as fourteen digits, the shape readCardHeader expects of a card's start date: 7 March
// 2024, 9:05:02 gives "20240307090502".
std::string now() {
    const platform::LocalDateTime t = platform::localNow();
    return platform::formatC("%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void showError(const std::string& text) { platform::prompts().showError(text); }

} // namespace

void RecorderStudyRoad::run() {
    // Lives until run returns, so the dialogs and the error messages below all fall within it.
    const RoadBusy busy(host_);
    database_.setConfigValue(kSourceKey, "Memory card");
    NewStudyDataRequest request;
    request.recordingSource = database_.getConfigValue(kSourceKey);
    // Only a fallback: readCardHeader gives it back when the card's own start date is not fourteen
    // digits.
    request.recordingStart = now();

    const platform::MessageButton answer = platform::prompts().message(
        platform::MessageKind::Information,
        platform::tr("Inserte una tarjeta de memoria con grabación Zazudi\n y presione Aceptar."),
        platform::MessageButton::Ok | platform::MessageButton::Cancel, platform::MessageButton::Ok);
    if (answer != platform::MessageButton::Ok) return;
    host_.repaintHome();

    CardHeader card;
    // Reading the card has its own handler because a failure here ends the road with no study to
    // clean up.
    try {
        card = readCardHeader(request.recordingStart);
    } catch (const std::exception& error) {
        log::Traza::getInstance().printText(log::modules::GUI, std::string("Error: ") + error.what());
        showError(platform::tr("Error: ") + platform::userErrorText(error));
        return;
    }
    request.recordingStart = card.recordingStart;
    request.recordingLength = card.recordingLength;
    request.recordingBattery = card.batteryLoad;
    // The warning only informs: the road goes on with the recording even when the battery ran out.
    if (const auto warning = batteryWarning(card.batteryExhausted, card.batteryEventTimeS)) {
        platform::prompts().message(platform::MessageKind::Warning, *warning, platform::MessageButton::Ok,
                                    platform::MessageButton::Ok);
    }

    std::optional<StudyDataAnswer> records = dialogs_.newStudyData(request);
    if (!records) return;
    // Taken after the dialog closes, so the study carries the time it is made and not the time the
    // road began.
    records->study.studyDateTime = now();

    try {
        // The (1) and (2) in the messages below tell a ZazudiError from any other standard
        // exception.
        createAndPrepare(std::move(*records));
    } catch (const platform::ZazudiError& error) {
        log::Traza::getInstance().printText(log::modules::GUI, std::string("Error al crear estudio (1): ") + error.what());
        showError(platform::tr("Error (1) al crear estudio: ") + platform::userErrorText(error));
    } catch (const std::exception& error) {
        log::Traza::getInstance().printText(log::modules::GUI, std::string("Error al crear estudio (2)") + error.what());
        showError(platform::tr("Error (2) al crear estudio: ") + platform::userErrorText(error));
    } catch (...) {
        logStep("Error no especificado al crear estudio");
        showError(platform::tr("Error no especificado al crear estudio"));
    }
}

void RecorderStudyRoad::createAndPrepare(StudyDataAnswer answer) {
    // Built before the study, so that every later way out of this method, a throw included, passes
    // through the chain's destructor.
    PreparationChain chain(database_, dialogs_, host_, ChainRoad::newStudy);

    logStep("Crear source para adquirir señal");
    RecordingInput input;
    input.source = std::make_unique<signal::TMemoryCardSource>();
    input.study = answer.study;
    input.patient = answer.patient;
    logStep("Completar datos del estudio con formato de la señal ECG");
    // The format and channel names go into the record first, because createRecordedStudy makes the
    // study from that record.
    completeRecordingFormat(database_, *input.source, input.study);
    logStep("Obtener nombres de canales desde la configuración");
    input.study.ECGChannelNames = settingsChannelNames(database_);
    // createRecordedStudy copies these values into the study's device properties, where
    // applyRecorderVersion then looks for "version".
    input.deviceData = cardDeviceData(*input.source);
    study::TZazudiStudy* study = createRecordedStudy(database_, input);
    chain.setStudy(study);

    logStep("Iniciar la adquisición");
    applyRecorderVersion(*study);
    // The source moves into the dialog: input.source is empty from here on.
    const DialogResult acquired = dialogs_.acquire(*study, std::move(input.source));
    logStep("Adquisición cancelada o erronea. Confirmar para continuar");
    // Any result other than cancel counts as a whole recording; this later decides whether
    // clearing the recorder is offered.
    const bool complete = acquired != DialogResult::cancel;
    if (!complete) {
        const platform::MessageButton goOn = platform::prompts().message(
            platform::MessageKind::Confirmation,
            platform::tr("La adquisición no fue completada. Puede re-adquirir el ECG en otro momento, o bien continuar con el ECG incompleto.\n ¿Desea proseguir el estudio con el ECG incompleto?"),
            platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::Yes);
        if (goOn != platform::MessageButton::Yes) {
            // Nothing of the study stays: its files, its record and its patient go.
            chain.setStudy(nullptr);
            database_.discardStudy(study);
            return;
        }
    }
    logStep("Actualizar los datos del estudio");
    // Also reached with an incomplete recording the user chose to continue: it gets the same
    // status as a whole one.
    study->status = database::ACQUIRED_STUDY;
    database_.saveStudy(*study);

    logStep("Descargar eventos del paciente");
    dialogs_.downloadEvents(*study);
    if (complete) {
        logStep("Borrar grabadora");
        dialogs_.clearRecorder();
    } else {
        // The card keeps the recording, to be acquired whole another time.
        logStep("Adquisición incompleta: no se ofrece borrar la grabadora");
    }
    chain.runFromProcessNow();
}

} // namespace zazudi::workflow
