/*
 * Makes one stored study out of one recording and reports every failure itself, so that a caller
 * can go through many recordings in a row. importRecording wraps a file in an opener, run calls
 * the opener and catches what it or prepare throws, and prepare creates the study, has it acquired
 * and optionally processed. A study whose acquisition fails or is cancelled is discarded; one that
 * was acquired is kept whatever the processing does.
 */
#include "workflow/RecordingImportRun.h"

#include <exception>
#include <utility>

#include "database/StudyData.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiStudy.h"
#include "workflow/IRoadDialogs.h"
#include "workflow/PreparationChain.h"
#include "workflow/RecordingInput.h"
#include "workflow/RoadBusy.h"

namespace zazudi::workflow {
namespace {

void logLine(const std::string& text) { log::Traza::getInstance().printText(log::modules::GUI, text); }

} // namespace

RecordingImportRun::RecordingImportRun(database::TZazudiDatabase& database, IRoadDialogs& dialogs,
                                       IStudyWindowHost& host, std::string logContext)
    : database_(database), dialogs_(dialogs), host_(host), logContext_(std::move(logContext)) {}

bool RecordingImportRun::importRecording(const std::filesystem::path& ecgFile) noexcept {
    // Reading the file is put off into the opener so that its exceptions arise inside run's try
    // block. The reference capture is sound because run calls the opener before it returns.
    return run([&ecgFile] { return recordingFileInput(ecgFile); });
}

bool RecordingImportRun::run(const std::function<RecordingInput()>& open) noexcept {
    try {
        // No other command runs while the dialogs of the run pump the message queue.
        const RoadBusy busy(host_);
        RecordingInput input = open();
        return prepare(input);
    } catch (const RecordingRefused& refusal) {
        // A refusal shows its detail to the user on a second line; for a ZazudiError the detail
        // goes to the log and the dialog shows userErrorText.
        logLine(logContext_ + ".Error al crear estudio: " + refusal.what() + " (" + refusal.detail() + ")");
        platform::prompts().showError(platform::tr("Error al crear estudio: ") + refusal.what() + "\n" + refusal.detail());
    } catch (const platform::ZazudiError& error) {
        const std::string detail = error.detail().empty() ? std::string() : " (" + error.detail() + ")";
        logLine(logContext_ + ".Error al crear estudio: " + error.what() + detail);
        platform::prompts().showError(platform::tr("Error al crear estudio: ") + platform::userErrorText(error));
    } catch (const std::exception& error) {
        logLine(logContext_ + ".Error al crear estudio: " + error.what());
        platform::prompts().showError(platform::tr("Error al crear estudio: ") + platform::userErrorText(error));
    } catch (...) {
        logLine(logContext_ + ".Error no especificado al crear estudio");
        platform::prompts().showError(platform::tr("Error no especificado al crear estudio"));
    }
    return false;
}

bool RecordingImportRun::prepare(RecordingInput& input) {
    if (input.recordingStartReplaced) {
        platform::prompts().message(
            platform::MessageKind::Warning,
            platform::tr("Advertencia: La fecha/hora de la grabación no es válida.\nDeberá ingresarla manualmente una vez que haya importado el estudio."),
            platform::MessageButton::Ok, platform::MessageButton::Ok);
    }
    // The chain closes whatever study it still holds when it goes, also after a failure.
    PreparationChain chain(database_, dialogs_, host_, ChainRoad::import);
    study::TZazudiStudy* study = createRecordedStudy(database_, input);
    // Set as soon as the study exists, so the chain closes it if something below throws.
    chain.setStudy(study);

    DialogResult acquired = DialogResult::cancel;
    try {
        acquired = dialogs_.acquire(*study, std::move(input.source));
        // Saving sits inside the try as well: if the new status cannot be stored, the study is
        // removed just as after a failed copy.
        if (acquired != DialogResult::cancel) {
            study->status = database::ACQUIRED_STUDY;
            database_.saveStudy(*study);
        }
    } catch (...) {
        // Still "NEW_STUDY": such a study can never be opened, so nothing of it stays.
        chain.setStudy(nullptr);
        // The quiet form is needed here: an exception from the removal would otherwise replace the
        // one being rethrown to run.
        discardStudyQuietly(database_, study);
        throw;
    }
    if (acquired == DialogResult::cancel) {
        platform::prompts().showInformation(
            platform::tr("La adquisición no fue completada. Deberá re-importar el estudio en otro momento."));
        // The chain lets go first; otherwise its destructor would close a study that was already
        // discarded.
        chain.setStudy(nullptr);
        database_.discardStudy(study);
        return false;
    }
    // The imports stop once the study is processed: it is analysed and shown when it is opened.
    if (chain.askProcessNow() && chain.preProcess()) chain.process();
    // True also when the user declines to process or a processing step stops: the acquired study
    // is kept.
    return true;
}

} // namespace zazudi::workflow
