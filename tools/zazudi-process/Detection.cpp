/*
 * Picks the signal to analyse, joins the detector and the clusterizer to it, and drives the
 * detector until the end of the recording. The clusterizer begins after the detector but before
 * the first block, so that it is attached for all of them. At the end the detector finishes first,
 * then the clusterizer, and the beat list is flushed last.
 */
#include "Detection.h"

#include <memory>
#include <optional>

#include "beats/TBeatClusterizer.h"
#include "beats/TBeatList.h"
#include "beats/TECGWaveletTransform.h"
#include "beats/TWaveletQRSDetector.h"
#include "signal/TGeneratedSignal.h"
#include "signal/TPacemakerFinder.h"
#include "signal/TPacemakerRemovalFilter.h"
#include "signal/TResampledSignal.h"

namespace zazudi::tools {

namespace {

constexpr int kAnalysisRateHz = 250;

// Recorders from version 3 on mark pacemaker pulses in the samples; only the version's first
// character counts.
bool removesPacemakerMarks(const std::string& version) {
    // This compares one character, not a number: "3.1" passes, but "10.2" begins with '1' and does
    // not. Bytes from 0x80 up are negative as signed char and fail too.
    return !version.empty() && static_cast<signed char>(version[0]) >= '3';
}

} // namespace

void detectBeats(signal::TSignal& recording, const std::string& recorderVersion, beats::TBeatList& beatList,
                 beats::TBeatClassification& classification) {
    using Removal = signal::TPacemakerRemovalFilter<signed char, signed char>;
    // Declared before the derived signal, which is given a pointer to it, so that it is destroyed
    // after that signal.
    std::unique_ptr<Removal> removal;
    std::unique_ptr<signal::TSignal> derived;
    // The two branches exclude each other: a recording at another rate is resampled and does not
    // pass through the removal filter, whatever its version.
    if (recording.getSamplingRate() != kAnalysisRateHz) {
        derived = std::make_unique<signal::TResampledSignal<signed char>>(&recording, kAnalysisRateHz);
    } else if (removesPacemakerMarks(recorderVersion)) {
        removal = std::make_unique<Removal>(static_cast<signed char>(signal::TSignal::kPacemakerMark));
        derived = std::make_unique<signal::TGeneratedSignal<signed char, signed char>>(&recording, removal.get());
    }
    signal::TSignal* working = derived ? derived.get() : &recording;

    beats::TECGWaveletTransform transform(working);
    beats::TWaveletQRSDetector detector(&transform);
    detector.setBeatList(&beatList);
    // Pulses are looked for in the recording itself, where they are still marked.
    std::optional<signal::TPacemakerFinder> finder;
    if (recording.getPacemaker()) {
        finder.emplace(&recording, signal::TSignal::kPacemakerMark);
        detector.setPacemakerFinder(&*finder);
    }
    detector.begin(working, 0.0, 0.0, -1);
    beats::TBeatClusterizer clusterizer(&transform, false);
    clusterizer.setClassification(&classification);
    clusterizer.begin(&beatList, working, &detector);
    // The loop compares times rather than sample counts, so the recording's own duration serves
    // for a resampled signal as well.
    const double endS = recording.getDuration();
    while (detector.getCurrentTime() < endS) detector.processNextBlock();
    detector.finish();
    clusterizer.finish();
    beatList.flush();
}

} // namespace zazudi::tools
