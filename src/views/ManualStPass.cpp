/*
 * Walks the beat list one beat per turn, adds each valid beat to a running average and writes the
 * ST measures read off that average back to the beat. prepare sets the calipers and a preview
 * average; start then empties the averager and fetches the first beat, turn is repeated until it
 * returns false, and finish flushes the list. Calipers are read afresh for each measured beat, so
 * a move during the pass affects later beats only.
 */
#include "views/ManualStPass.h"

#include <algorithm>
#include <cstdio>

#include "beats/StoredNumbers.h"
#include "beats/TBeatList.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/WholeRecording.h"

namespace zazudi::views {

namespace {

int samplesOf(int samplingRate, double seconds) {
    // The cut is towards zero, so negative times do not mirror positive ones: at 250 Hz, 0.1 s
    // gives 25.5 and then 25, while -0.1 s gives -24.5 and then -24.
    return beats::truncateSaturated<int>(samplingRate * seconds + 0.5);
}

int signOf(double value) { return (value > 0.0) - (value < 0.0); }

} // namespace

// The averager holds a raw pointer to the recording, so recording_ must stay declared before
// averager_: it is then built first and destroyed last. The channel count is clamped to keep the
// loops inside calipers_.
ManualStPass::ManualStPass(study::TZazudiStudy& study)
    : study_(study),
      recording_(workflow::displayedRecording(study)),
      averager_(std::make_unique<beats::TBeatAverager>(recording_.get(), study.beatClassification, kAveragerRangeS)),
      channelCount_(std::clamp(study.signal->getChannelCount(), 0, beats::TBeat::maxChannels)) {
    calipers_.fill(defaultCaliper(study.signal->getSamplingRate()));
}

// Defined here because the header only forward-declares WholeRecording, and unique_ptr needs the
// complete type to delete it.
ManualStPass::~ManualStPass() = default;

STCaliper ManualStPass::defaultCaliper(int samplingRate) {
    return {samplesOf(samplingRate, -0.1), samplesOf(samplingRate, 0.1), samplesOf(samplingRate, 0.18)};
}

void ManualStPass::prepare() {
    calipers_.fill(defaultCaliper(study_.signal->getSamplingRate()));
    averager_->clear();
    beats::TBeat beat(0, nullptr);
    if (!study_.beatList->getFirstBeat(beat)) return;
    const double firstS = beat.time;
    bool found = true;
    while (found && beat.time - firstS < kPreviewS) {
        if (beat.valid) averager_->addBeat(beat);
        found = study_.beatList->getNextBeat(beat.id, beat);
    }
}

int ManualStPass::indexOf(int offset) const {
    // The inner max keeps the upper bound from falling below 0 when the window is empty, as
    // std::clamp requires ordered bounds.
    return std::clamp(averager_->preSamples + offset, 0, std::max(0, averager_->windowLength - 1));
}

void ManualStPass::moveCaliper(int channel, Point point, int delta) {
    if (channel < 0 || channel >= channelCount_) return;
    STCaliper& caliper = calipers_[static_cast<std::size_t>(channel)];
    int& offset = point == Point::Iso ? caliper.iso : point == Point::J ? caliper.j : caliper.st;
    offset = indexOf(offset + delta) - averager_->preSamples;
}

std::string ManualStPass::stLabel(int channel) const {
    const STCaliper& caliper = calipers_[static_cast<std::size_t>(std::clamp(channel, 0, beats::TBeat::maxChannels - 1))];
    const int ms = beats::secondsToMilliseconds<int>(study_.signal->samplesToSeconds(caliper.st - caliper.j));
    char text[32];
    std::snprintf(text, sizeof text, "ST=J+%i", ms);
    return text;
}

void ManualStPass::start() {
    paused_ = false;
    stopRequested_ = false;
    ended_ = false;
    percent_ = 0;
    lastMeasured_ = -1;
    averager_->clear();
    count_ = study_.beatList->getCount();
    haveBeat_ = study_.beatList->getFirstBeat(beat_);
}

bool ManualStPass::turn() {
    if (ended_) return false;
    // The end is noticed one turn after the last beat, so an undisturbed pass over 10 beats takes
    // 11 turns, the last returning false.
    if (!haveBeat_ || stopRequested_) {
        ended_ = true;
        return false;
    }
    if (!paused_ && beat_.valid) measure(beat_);
    // Widened to 64 bits because the index times 100 would overflow 32 bits beyond about 21
    // million beats.
    if (count_ > 0) percent_ = static_cast<int>(static_cast<std::int64_t>(beat_.id) * 100 / count_);
    if (!paused_) haveBeat_ = study_.beatList->getNextBeat(beat_.id, beat_);
    return true;
}

void ManualStPass::measure(beats::TBeat& beat) {
    // The beat joins the average before the reading, so its own shape counts in its measures.
    averager_->addBeat(beat);
    for (int channel = 0; channel < channelCount_; ++channel) {
        const signal::VectorPropio average = averager_->getAverage(channel);
        const STCaliper& caliper = calipers_[static_cast<std::size_t>(channel)];
        // The calipers are kept inside the average; the window length decides the last index.
        const int iso = indexOf(caliper.iso);
        const int j = indexOf(caliper.j);
        const int st = indexOf(caliper.st);
        const double level = (stLevelRelativeToJ ? average[j] : average[st]) - average[iso];
        beat.setMeasure(channel, beats::TBeat::StLevel, level);
        // The slope is written only when ST lies after J; otherwise the beat keeps the slope it
        // had.
        if (st > j) beat.setMeasure(channel, beats::TBeat::StSlope, signOf(average[st] - average[j]));
    }
    study_.beatList->updateBeat(beat);
    lastMeasured_ = beat.id;
}

void ManualStPass::finish() { study_.beatList->flush(); }

} // namespace zazudi::views
