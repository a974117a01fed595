/*
 * Runs a writer against a fresh recording file and then commits or discards that file. The inner
 * try gives the output signal back to the database before the outer one deletes the file, on the
 * failing path as on the normal one. The outcome then picks the branch: two delete the new file
 * and return, the third saves, closes, replaces and reopens, in that order. The caller's pointer
 * is null between the close and the reopening, so copies of it taken before the call must not be
 * used after a written outcome.
 */
#include "workflow/PreProcessedRecording.h"

#include <cstdint>
#include <memory>

#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/PreProcessPipeline.h"
#include "workflow/ReopenedStudy.h"

namespace zazudi::workflow {
namespace {

class Sentences {
public:
    explicit Sentences(PreProcessSentences mode) : logged_(mode == PreProcessSentences::logged) {}
    void operator()(const char* text) const {
        if (logged_) log::Traza::getInstance().printText(log::modules::GUI, text);
    }

private:
    bool logged_;
};

} // namespace

PreProcessOutcome preProcessRecording(database::TZazudiDatabase& database, study::TZazudiStudy*& study,
                                      const std::function<PreProcessOutcome(signal::TSignal& output)>& write,
                                      PreProcessSentences sentences) {
    const Sentences say(sentences);
    const std::int32_t fileNumber = database.createEcgFile(*study);
    PreProcessOutcome outcome = PreProcessOutcome::cancelled;
    try {
        std::unique_ptr<signal::TSignal> output = database.openEcgFile(fileNumber);
        try {
            outcome = write(*output);
            // The check needs both signals open, so it runs before the release. Changing the
            // outcome to ignored sends a short copy down the branch that deletes it.
            if (outcome == PreProcessOutcome::written &&
                !PreProcessPipeline::holdsWholeRecording(*output, *study->signal)) {
                log::Traza::getInstance().print(log::modules::GUI,
                                                "El ECG pre-procesado no contiene toda la grabación: %d de %d muestras",
                                                output->getSampleCount(), study->signal->getSampleCount());
                outcome = PreProcessOutcome::ignored;
            }
        } catch (...) {
            database.releaseSignal(output);
            throw;
        }
        database.releaseSignal(output);
    } catch (...) {
        database.deleteEcgFile(fileNumber);
        throw;
    }

    switch (outcome) {
    case PreProcessOutcome::cancelled:
        say("Se canceló el pre-procesamiento. Se descartn archivos pre-procesados");
        database.deleteEcgFile(fileNumber);
        return outcome;
    case PreProcessOutcome::ignored:
        say("No hubo pre-procesamiento. Eliminar ECG no utilizado");
        database.deleteEcgFile(fileNumber);
        say("Persistencia de modificaciones");
        database.saveStudy(*study);
        return outcome;
    case PreProcessOutcome::written:
        break;
    }

    say("Se realizó el pre-procesamiento. Se reemplaza ECG original pre-procesado");
    // Copied now because the study object is gone after the close, while the replacement and the
    // reopening still need its number.
    const std::int32_t studyId = study->studyID;
    try {
        database.saveStudy(*study);
    } catch (...) {
        database.deleteEcgFile(fileNumber);
        throw;
    }
    study::TZazudiStudy* closing = study;
    // Cleared before the close, so that a close that throws cannot leave the caller holding a
    // study already partly closed.
    study = nullptr;
    try {
        database.closeStudy(closing);
    } catch (...) {
        database.deleteEcgFile(fileNumber);
        throw;
    }
    // A move that fails leaves both files as they were: the study keeps its own recording, and the
    // user is told which file could not be written and why.
    try {
        database.replaceEcgFile(fileNumber, studyId);
    } catch (...) {
        database.deleteEcgFile(fileNumber);
        throw;
    }
    // By now the new file is the study's recording, so a failure here has nothing to delete.
    study = &reopenStudy(database, studyId);
    return outcome;
}

} // namespace zazudi::workflow
