/*
 * Takes a recording through copying, filtering, beat processing and analysis in one call to run,
 * which fixes the order of the steps. They share study_, which is set to null before the study is
 * handed back to the database, so that none is handed back twice. How far run got decides the way
 * out: discard until acquire has returned true, close from then on. While a step's worker object
 * lives on the stack, cancelStage_ forwards a cancel request to it, and cancelRequested_ keeps the
 * request for the steps that follow. Reporter passes what the workers report on to the observer.
 */
#include "workflow/NewStudyRoad.h"

#include <exception>
#include <string>

#include "database/StudyData.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"
#include "signal/TSource.h"
#include "workflow/AcquisitionRun.h"
#include "workflow/IAnalysisProgressPanel.h"
#include "workflow/IProcessingObserver.h"
#include "workflow/IProgressObserver.h"
#include "workflow/IRoadObserver.h"
#include "workflow/PreProcessPipeline.h"
#include "workflow/PreProcessedRecording.h"
#include "workflow/ProcessingRun.h"
#include "workflow/ReopenedStudy.h"
#include "workflow/ResultsUpdate.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::workflow {
namespace {

void logStep(const char* text) { log::Traza::getInstance().printText(log::modules::GUI, text); }

} // namespace

// There is no default label, so a compiler can warn when a stage is added without a name; the last
// return is reached only by a value that has no case.
const char* roadStageName(RoadStage stage) {
    switch (stage) {
    case RoadStage::creation: return "creation";
    case RoadStage::acquisition: return "acquisition";
    case RoadStage::preProcessing: return "pre-processing";
    case RoadStage::detection: return "detection";
    case RoadStage::classification: return "classification";
    case RoadStage::analyses: return "analyses";
    case RoadStage::saving: return "saving";
    }
    return "";
}

// Turns what the stages' cores report into the road's stages and progress.
class NewStudyRoad::Reporter : public IProgressObserver, public IProcessingObserver, public IAnalysisProgressPanel {
public:
    explicit Reporter(IRoadObserver* observer) : observer_(observer) {}

    // stage_ is set even without an observer. tell labels each percentage with it, so start must
    // come before the first progress of a stage.
    void start(RoadStage stage) {
        stage_ = stage;
        if (observer_) observer_->stageStarted(stage);
    }
    void finish(RoadStage stage) {
        if (observer_) observer_->stageFinished(stage);
    }

    void progress(int percent) override { tell(percent); }

    void detectionProgress(int percent) override { tell(percent); }
    // One ProcessingRun covers two stages, so the change between them is made here; process itself
    // starts detection only.
    void classificationStarted() override {
        finish(RoadStage::detection);
        start(RoadStage::classification);
    }
    // The fraction is dropped: 42.9 is told as 42.
    void classificationPhase(const std::string&, double percent) override { tell(static_cast<int>(percent)); }
    void classificationFinished() override { finish(RoadStage::classification); }
    void finishing() override {}
    // Only kept here; process reads it after the run and throws it as a ZazudiError.
    void failed(const std::string& message) override { failure_ = message; }

    void setRange(int, int maximum) override { maximum_ = maximum; }
    void setPosition(int position) override {
        // Widened before the multiplication, which would overflow a 32-bit int for positions above
        // 21,474,836. With a maximum of 11, position 3 gives 300 / 11 = 27. Nothing is told until
        // setRange has given a positive maximum, which also rules out a division by zero.
        if (maximum_ > 0) tell(static_cast<int>(static_cast<long long>(position) * 100 / maximum_));
    }
    int getMaximum() const override { return maximum_; }
    void showPanel() override {}
    void hidePanel() override {}

    const std::string& failure() const noexcept { return failure_; }

private:
    void tell(int percent) {
        if (observer_) observer_->progress(stage_, percent);
    }

    IRoadObserver* observer_;
    RoadStage stage_ = RoadStage::creation;
    int maximum_ = 0;
    std::string failure_;
};

NewStudyRoad::NewStudyRoad(database::TZazudiDatabase& database, IRoadObserver* observer)
    : database_(database), reporter_(std::make_unique<Reporter>(observer)), threads_(ProcessingRun::defaultThreads()) {}

// An exception leaving a destructor ends the program, so what close throws stops here.
NewStudyRoad::~NewStudyRoad() {
    try {
        close();
    } catch (const std::exception& error) {
        log::Traza::getInstance().print(log::modules::GUI, "Error al cerrar el estudio %d: %s", studyId_, error.what());
    }
}

// The flag stays set for the rest of the road's life. Since acquire, preProcess and process test
// it right after they set cancelStage_, a request made between two steps is not lost.
void NewStudyRoad::requestCancel() {
    cancelRequested_ = true;
    if (cancelStage_) cancelStage_();
}

// analyses_ was built over *study_, so it goes before the study does. study_ is null before
// closeStudy runs: if that throws, a later close, such as the destructor's, does not try the same
// study again.
void NewStudyRoad::close() {
    analyses_.reset();
    if (!study_) return;
    study::TZazudiStudy* study = study_;
    study_ = nullptr;
    database_.closeStudy(study);
}

// May run while run handles an exception that it rethrows afterwards, so a failure to delete must
// not replace that one. studyId_ keeps its number for the messages.
void NewStudyRoad::discard() noexcept {
    // A creation that failed before the study existed has removed what it made.
    if (!study_) return;
    study::TZazudiStudy* study = study_;
    study_ = nullptr;
    try {
        database_.discardStudy(study);
        log::Traza::getInstance().print(log::modules::GUI, "Estudio %d eliminado", studyId_);
    } catch (const platform::ZazudiError& error) {
        // Caught apart from the other exceptions so that its detail text is logged too.
        log::Traza::getInstance().print(log::modules::GUI, "No se pudo eliminar el estudio %d: %s (%s)", studyId_,
                                        error.what(), error.detail().c_str());
    } catch (const std::exception& error) {
        log::Traza::getInstance().print(log::modules::GUI, "No se pudo eliminar el estudio %d: %s", studyId_,
                                        error.what());
    }
}

// Takes the place of close inside run's handler, where a second exception from closing would hide
// the first, the one the caller has to see.
void NewStudyRoad::closeAfterFailure() noexcept {
    try {
        close();
    } catch (const std::exception& error) {
        log::Traza::getInstance().print(log::modules::GUI, "Error al cerrar el estudio %d: %s", studyId_, error.what());
    }
}

bool NewStudyRoad::run(RecordingInput input) {
    // Until it is stored acquired the study holds nothing to keep: a stop or a failure removes it.
    try {
        reporter_->start(RoadStage::creation);
        create(input);
        reporter_->finish(RoadStage::creation);
        if (!acquire(*input.source)) {
            discard();
            return false;
        }
    } catch (...) {
        discard();
        throw;
    }
    // The copy is complete and no later step reads the source, so it is released here and not at
    // the end of run.
    input.source.reset();
    try {
        if (!preProcess() || !process()) {
            // If this close throws, the handler below finds study_ already null and only rethrows.
            close();
            return false;
        }
        analyse();
        save();
        return true;
    } catch (...) {
        closeAfterFailure();
        throw;
    }
}

void NewStudyRoad::create(RecordingInput& input) {
    study_ = createRecordedStudy(database_, input);
    // Kept apart from study_ because reopen needs the number to find the study again once it is
    // closed.
    studyId_ = study_->studyID;
}

bool NewStudyRoad::acquire(signal::TSource& source) {
    logStep("Iniciar la adquisición");
    reporter_->start(RoadStage::acquisition);
    applyRecorderVersion(*study_);
    AcquisitionRun acquisition(source, *study_->signal);
    // The lambda refers to a local object, so cancelStage_ is emptied as soon as run has returned.
    // A request that came earlier is passed on by the next line.
    cancelStage_ = [&acquisition] { acquisition.requestCancel(); };
    if (cancelRequested_) acquisition.requestCancel();
    const AcquisitionRun::Outcome outcome = acquisition.run(reporter_.get());
    cancelStage_ = nullptr;
    if (outcome != AcquisitionRun::Outcome::completed) {
        // An incomplete copy is not kept: the study goes with its files and its patient.
        logStep("Adquisición cancelada o erronea. Se elimina el estudio");
        if (outcome == AcquisitionRun::Outcome::failed) {
            throw platform::ZazudiError(platform::tr("Error durante la adquisición: ") + acquisition.getErrorText(),
                                        acquisition.getErrorDetail());
        }
        return false;
    }
    logStep("Actualizar los datos del estudio");
    // Only a complete copy gets this status. If saveStudy throws, acquire has not returned true
    // yet and run still discards the study.
    study_->status = database::ACQUIRED_STUDY;
    database_.saveStudy(*study_);
    reporter_->finish(RoadStage::acquisition);
    return true;
}

bool NewStudyRoad::preProcess() {
    logStep("Iniciar el pre-procesamiento");
    reporter_->start(RoadStage::preProcessing);
    // preProcessRecording calls this with the signal to fill. setStudy comes first, because it
    // drops the chain and reads the trailing frames that the rebuild uses; applyPipeline throws
    // when no chain was built. No options are set, so each gain is 1.0 and the mains filter is
    // left out.
    const auto write = [this](signal::TSignal& output) {
        PreProcessPipeline pipeline;
        pipeline.setStudy(study_);
        pipeline.setThreads(threads_);
        pipeline.rebuildFilterPipeline();
        cancelStage_ = [&pipeline] { pipeline.requestCancel(); };
        if (cancelRequested_) pipeline.requestCancel();
        // applyPipeline clears the pipeline's own cancel flag when it starts, so a request made
        // before that shows only in the road's flag. Testing it as well keeps such a copy from
        // counting as written.
        const bool written = pipeline.applyPipeline(output, reporter_.get()) && !cancelRequested_;
        cancelStage_ = nullptr;
        return written ? PreProcessOutcome::written : PreProcessOutcome::cancelled;
    };
    PreProcessOutcome outcome = PreProcessOutcome::cancelled;
    try {
        outcome = preProcessRecording(database_, study_, write, PreProcessSentences::logged);
    } catch (...) {
        // An exception inside write skips the reset there, and the pipeline that the lambda refers
        // to is gone by now.
        cancelStage_ = nullptr;
        throw;
    }
    if (outcome == PreProcessOutcome::cancelled) return false;
    reporter_->finish(RoadStage::preProcessing);
    return true;
}

bool NewStudyRoad::process() {
    logStep("Iniciar procesamiento");
    reporter_->start(RoadStage::detection);
    ProcessingParameters parameters;
    parameters.range = ProcessingParameters::openingRange(study_->getSignalHourCount());
    ProcessingRun processing(*study_, parameters);
    processing.setThreads(threads_);
    cancelStage_ = [&processing] { processing.requestCancel(); };
    if (cancelRequested_) processing.requestCancel();
    const bool completed = processing.run(reporter_.get());
    cancelStage_ = nullptr;
    // A failure can arrive through Reporter instead of as an exception. It is tested before
    // completed, or it could pass for a cancel.
    if (!reporter_->failure().empty()) throw platform::ZazudiError(reporter_->failure());
    if (!completed) {
        logStep("Procesamiento cancelado. Cierra el estudio");
        return false;
    }
    logStep("Actualizar el estado del estudio");
    // Stored before the analyses are made: if a later step fails, the study is already saved as
    // processed, and OpenStudyRoad takes it straight to its analyses.
    study_->status = database::PROCESSED_STUDY;
    database_.saveStudy(*study_);
    // The analyses read the study as it was stored.
    reopen();
    return true;
}

void NewStudyRoad::analyse() {
    reporter_->start(RoadStage::analyses);
    logStep("Crear análisis para el estudio");
    analyses_ = std::make_unique<StudyAnalyses>(*study_);
    // The analyses must exist before updateStudyResults, which tells its progress through
    // Reporter's panel methods.
    analyses_->createAnalyses(database_);
    logStep("Actualizar resultados del análisis");
    updateStudyResults(*study_, *reporter_);
    reporter_->finish(RoadStage::analyses);
}

void NewStudyRoad::save() {
    reporter_->start(RoadStage::saving);
    database_.flushStudy(*study_);
    database_.saveStudy(*study_);
    reporter_->finish(RoadStage::saving);
}

// study_ is null between the two calls, so if reopenStudy throws, run's handler has nothing left
// to close. A pointer taken from getStudy before this must not be used afterwards.
void NewStudyRoad::reopen() {
    close();
    study_ = &reopenStudy(database_, studyId_);
}

} // namespace zazudi::workflow
