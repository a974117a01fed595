/*
 * Carries out the two card actions, downloading the patient's marks and erasing the recording.
 * Each one makes its own TMemoryCardZazudiDevice for that single operation, under a wait cursor,
 * and lets go of it on return. The two answer functions are the outer layer: they catch
 * ZazudiError, show its text and then report the outcome through the prompts. The functions they
 * call show no message and let the error pass.
 */
#include "acquisition/RecorderCard.h"

#include <vector>

#include "database/TZazudiDatabase.h"
#include "dialogs/WaitCursor.h"
#include "platform/AsciiText.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/RemovableDrives.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"
#include "platform/ZazudiError.h"
#include "signal/TMemoryCardZazudiDevice.h"
#include "study/TZazudiEvent.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiStudy.h"

namespace zazudi::acquisition {

namespace {

// A patient's mark is shown as the moment with 2.5 s either side.
constexpr double kEventLeadS = 2.5;
constexpr double kEventDurationS = 5.0;

void inform(platform::IPrompts& prompts, platform::MessageKind kind, const std::string& text) {
    prompts.message(kind, text, platform::MessageButton::Ok, platform::MessageButton::Ok);
}

// The outcome of a card action: an information when it was done, else an error.
void tellOutcome(platform::IPrompts& prompts, bool done, const char* doneText, const char* failedText) {
    if (done) {
        inform(prompts, platform::MessageKind::Information, platform::tr(doneText));
    } else {
        inform(prompts, platform::MessageKind::Error, platform::tr(failedText));
    }
}

} // namespace

bool isMemoryCardConnection(std::string_view connection) {
    return platform::equalIgnoringCase(connection, "memory card");
}

std::string eventConnectionText(const database::TZazudiDatabase& database, platform::IPrompts& prompts) {
    const std::string connection = database.getConfigValue(kConnectionKey);
    if (!connection.empty()) return connection;
    inform(prompts, platform::MessageKind::Information,
           platform::tr(
               "No se definió el tipo de conexión de la grabadora\n (ingresar al menú Configurar -> Origen de la grabación)"));
    return "---";
}

int addPatientEvents(study::TZazudiStudy& study, const signal::TMemoryCardZazudiDevice& card) {
    // getEvents receives a bare pointer and no size, so the buffer must have room for the card's
    // maximum before the call; only the first count entries are used afterwards.
    std::vector<double> times(static_cast<std::size_t>(card.getMaxEventCount()));
    const int count = card.getEvents(times.data());
    // Leaves before the first addEvent, so a failed read changes neither the list nor what is
    // saved.
    if (count < 0) return count;
    const std::string text = platform::tr("Evento informado por el paciente");
    for (int i = 0; i < count; ++i) {
        study::TZazudiEvent* event = study.eventList->addEvent();
        event->time = times[static_cast<std::size_t>(i)] - kEventLeadS;
        event->duration = kEventDurationS;
        event->setText(text);
        event->inReport = false;
    }
    // Saved once after the loop, not once per event.
    study.eventList->save();
    return count;
}

int downloadPatientEvents(study::TZazudiStudy& study) {
    // The card comes before the cursor: if its constructor throws, no wait cursor has been set.
    const signal::TMemoryCardZazudiDevice card;
    const dialogs::WaitCursor busy;
    return addPatientEvents(study, card);
}

bool answerDownloadEvents(const database::TZazudiDatabase& database, study::TZazudiStudy& study,
                          platform::IPrompts& prompts, EventDownload download) {
    // An empty setting does not match either, so it is refused here like another connection.
    if (!isMemoryCardConnection(database.getConfigValue(kConnectionKey))) {
        inform(prompts, platform::MessageKind::Information,
               platform::tr(
                   "La función de descarga de eventos del paciente no está\ndisponible para el tipo de conexión utilizado."));
        return false;
    }
    // Stays at -1 when the download throws, so a thrown error and a returned -1 reach the same
    // failure message; a thrown one shows its own text first.
    int count = -1;
    try {
        count = download(study);
    } catch (const platform::ZazudiError& error) {
        inform(prompts, platform::MessageKind::Error, platform::userErrorText(error));
    }
    if (count < 0) {
        inform(prompts, platform::MessageKind::Error, platform::tr("Los eventos del paciente NO pudieron ser descargados."));
    } else {
        // How many came in: none is an answer too, and the physician looks for them in the list.
        inform(prompts, platform::MessageKind::Information,
               platform::trWith("Los eventos del paciente fueron descargados: %s eventos.", {platform::formatInt(count)}));
    }
    // True means that the download was tried, not that it succeeded: a failure returns it too.
    return true;
}

bool eraseCard() {
    signal::TMemoryCardZazudiDevice device;
    const dialogs::WaitCursor busy;
    return device.deleteRecording();
}

void answerClearCard(platform::IPrompts& prompts) {
    // Remains false when eraseCard throws, so the user sees the error's own text and then the
    // general failure message.
    bool erased = false;
    try {
        erased = eraseCard();
    } catch (const platform::ZazudiError& error) {
        inform(prompts, platform::MessageKind::Error, platform::userErrorText(error));
    }
    tellOutcome(prompts, erased, "La tarjeta SD fue borrada.", "La tarjeta SD NO pudo ser borrada.");
}

} // namespace zazudi::acquisition
