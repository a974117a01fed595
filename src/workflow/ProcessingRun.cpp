#include "workflow/ProcessingRun.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "beats/IBeatClassificatorObserver.h"
#include "beats/ParallelQRSDetector.h"
#include "beats/TBeatCluster.h"
#include "beats/TBeatClusterizer.h"
#include "beats/TWaveletQRSDetector.h"
#include "database/StudyFiles.h"
#include "log/Traza.h"
#include "platform/Folders.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"
#include "signal/TPacemakerFinder.h"
#include "study/TZazudiStudy.h"
#include "workflow/IProcessingObserver.h"
#include "workflow/RecorderVersion.h"
#include "workflow/RecordingDetectionChain.h"
#include "workflow/WholeRecording.h"

namespace zazudi::workflow {
namespace {

constexpr signed char kMark = static_cast<signed char>(signal::TSignal::kPacemakerMark);

// Hands the classificator's finishing phases on to the run's observer.
class TBeatClassificatorAdapter : public beats::IBeatClassificatorObserver {
public:
    explicit TBeatClassificatorAdapter(IProcessingObserver& observer) : observer_(observer) {}
    void progress(beats::TBeatClassificator*, const char* phase, double percent) override {
        observer_.classificationPhase(phase, percent);
    }

private:
    IProcessingObserver& observer_;
};

// Keeps the classificator's observer list free of an adapter that is about to go, also when
// finishing fails.
class AdapterRegistration {
public:
    AdapterRegistration(beats::TBeatClassificator& classificator, beats::IBeatClassificatorObserver& adapter)
        : classificator_(classificator), adapter_(adapter) {
        classificator_.addObserver(&adapter_);
    }
    ~AdapterRegistration() { classificator_.removeObserver(&adapter_); }
    AdapterRegistration(const AdapterRegistration&) = delete;
    AdapterRegistration& operator=(const AdapterRegistration&) = delete;

private:
    beats::TBeatClassificator& classificator_;
    beats::IBeatClassificatorObserver& adapter_;
};

} // namespace

bool ProcessingRun::run(IProcessingObserver* observer) {
    log::Traza& traza = log::Traza::getInstance();
    try {
        process(observer);
        return !cancelled_;
    } catch (const std::exception& error) {
        traza.printText(log::modules::GUI,
                        std::string("Procesamiento de ECG.Error durante el procesamiento: ") + error.what());
        if (observer) observer->failed(platform::tr("Error durante el procesamiento: ") + platform::userErrorText(error));
    } catch (...) {
        traza.print(log::modules::GUI, "Procesamiento de ECG.Error no especificado durante el procesamiento");
        if (observer) observer->failed(platform::tr("Error no especificado durante el procesamiento"));
    }
    return false;
}

int ProcessingRun::defaultThreads() noexcept {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, 64U));
}

double ProcessingRun::examinedEndTime(const ProcessingParameters& parameters, double durationS, int signalHourCount) {
    const double start = parameters.startTime;
    double end = parameters.endTime == 0.0 ? durationS : parameters.endTime;
    if (parameters.range == ProcessingParameters::Range::hours24 && signalHourCount > 24 && end - start > kDayCapS) {
        end = start + kDayCapS;
    }
    // "48 hs." is the whole recording: a recorder of two days writes some minutes past them, and
    // those minutes are the patient's as much as the rest.
    if (parameters.range == ProcessingParameters::Range::selection && end - start > kTwoDaysCapS) {
        end = start + kTwoDaysCapS;
    }
    return end;
}

// The objects are declared in the reverse of the order in which they must go: the classificator
// first, then the detector, the pacemaker finder and the detection chain.
void ProcessingRun::process(IProcessingObserver* observer) {
    signal::TSignal& study = *study_.signal;
    // The study's signal reads whole blocks only; the frames after the last one (up to 16 s at
    // 250 Hz) are read as one more block, so that the beats of the recording's end are detected.
    const auto file = database::studyFilePath(platform::dataFolder(), study_.studyID, ".ecg");
    const int headerBytes = static_cast<int>(database::kEcgHeaderBytes);
    std::vector<signed char> trailingFrames = readTrailingFrames(file, headerBytes, study);
    const bool removeMarks = handlesPacemaker(recorderVersion(study_));
    RecordingDetectionChain chain(&study, trailingFrames, removeMarks);
    signal::TSignal* working = &chain.examined();

    // Pulses are found in the study's own samples, where they are still marked.
    std::unique_ptr<signal::TPacemakerFinder> finder;
    if (chain.recording().getPacemaker()) finder = std::make_unique<signal::TPacemakerFinder>(&chain.recording(), kMark);
    std::unique_ptr<beats::TQRSDetector> detector;
    if (threads_ > 1) {
        // Each detection thread reads the recording through a reader of its own.
        auto makeChain = [&]() -> std::unique_ptr<beats::DetectionChain> {
            return RecordingDetectionChain::overOwnReader(file, headerBytes, study, trailingFrames, removeMarks);
        };
        detector = std::make_unique<beats::ParallelQRSDetector>(chain, makeChain, threads_ - 1,
                                                                std::vector<int>{beats::TBeatCluster::kWindowScale});
    } else {
        detector = std::make_unique<beats::TWaveletQRSDetector>(&chain.transform());
    }
    detector->setBeatList(study_.beatList);
    if (finder) detector->setPacemakerFinder(finder.get());
    detector->begin(working, parameters_.startTime, parameters_.endTime, -1);

    auto classificator = std::make_unique<beats::TBeatClusterizer>(&chain.transform(), false);
    classificator->setTypeDisabled(1, parameters_.disableV);
    classificator->setTypeDisabled(3, parameters_.disableS);
    classificator->setNormalRRRatio(parameters_.normalRRRatio * 0.01);
    classificator->setPrematureRRRatio(parameters_.prematureRRRatio * 0.01);
    classificator->setNormalQRSInterval(parameters_.normalQRSInterval * 0.001);
    classificator->setWideQRSInterval(parameters_.wideQRSInterval * 0.001);
    classificator->setClassification(study_.beatClassification);
    classificator->setNormalMorphFactor(parameters_.normalMorphFactor * 0.01);
    classificator->setAbnormalMorphFactor(parameters_.abnormalMorphFactor * 0.01);
    classificator->setThreads(threads_);
    classificator->begin(study_.beatList, working, detector.get());

    // The caps bound the block loop only: the detector keeps the end it was given.
    endTime_ = examinedEndTime(parameters_, chain.recording().getDuration(), study_.getSignalHourCount());
    const double start = parameters_.startTime;
    const double span = endTime_ - start;
    while (detector->getCurrentTime() < endTime_ && !cancelled_) {
        detector->processNextBlock();
        if (observer) {
            const double reached = detector->getCurrentTime() - start;
            observer->detectionProgress(span > 0.0 ? static_cast<int>(std::trunc(reached * 100.0 / span)) : 100);
        }
    }

    if (observer) observer->classificationStarted();
    detector->finish();
    if (observer) {
        TBeatClassificatorAdapter adapter(*observer);
        const AdapterRegistration registration(*classificator, adapter);
        classificator->finish();
    } else {
        classificator->finish();
    }
    if (observer) {
        observer->classificationFinished();
        observer->finishing();
    }
}

} // namespace zazudi::workflow
