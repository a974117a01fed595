#include "study/TZazudiStudy.h"

#include <algorithm>
#include <cmath>

#include "analysis/TZazudiAnalysis.h"
#include "analysis/TZazudiAnalyzer.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "log/Traza.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"
#include "study/BeatNeighbours.h"
#include "study/BeatReclassifier.h"
#include "study/IZazudiStudyObserver.h"

namespace zazudi::study {

namespace {
constexpr double kSecondsPerHour = 3600.0;
constexpr double kMaximumAverageRRS = 2.0;  // RR values from here on do not count in an average

// Whole hours, rounded up after the quotient is brought to single precision: a last beat at
// 86400.001 s still gives 24 hours.
int wholeHours(double seconds) { return static_cast<int>(std::ceil(static_cast<float>(seconds / kSecondsPerHour))); }

double rrOf(const beats::TBeat& beat) { return beat.getValue(beats::TBeat::RR); }
} // namespace

TZazudiStudy::TZazudiStudy() = default;

TZazudiStudy::~TZazudiStudy() = default;

void TZazudiStudy::addAnalysis(std::string_view name, analysis::TZazudiAnalysis* analysis) {
    if (analyses.contains(name)) {
        throw platform::ZazudiError("TZazudiStudy::addAnalysis : ya existe un análisis registrado con el mismo nombre",
                                    std::string(name));
    }
    analyses.emplace(name, analysis);
}

analysis::TZazudiAnalysis* TZazudiStudy::getAnalysis(std::string_view name) const {
    const auto found = analyses.find(name);
    return found == analyses.end() ? nullptr : found->second;
}

void TZazudiStudy::updateResults(analysis::IZazudiAnalyzerObserver* progress) {
    log::Traza& traza = log::Traza::getInstance();
    traza.print(log::modules::GUI, "Inicia updateResults");
    // A study whose beats were never classified (a failed or interrupted processing) has nothing to
    // analyse; its results stay out of date and the caller shows why.
    if (beatClassification == nullptr) {
        throw platform::ZazudiError("TZazudiStudy::updateResults : el estudio no tiene latidos clasificados");
    }
    {
        analysis::TZazudiAnalyzer analyzer;
        for (const auto& [name, registered] : analyses) analyzer.addAnalysis(registered);
        if (progress != nullptr) analyzer.addObserver(progress);
        traza.print(log::modules::GUI, "Inicia analyzer->analyze: analiza una secuencia de latidos clasificados off-line");
        analyzer.analyze(*beatClassification);
        traza.print(log::modules::GUI, "Finaliza analyzer->analyze");
    }
    resultsValid = true;
    notifyResultsUpdated();
    traza.print(log::modules::GUI, "Finaliza updateResults");
}

void TZazudiStudy::invalidateResults() { invalidate(true); }

void TZazudiStudy::addObserver(IZazudiStudyObserver* observer) { observers.push_back(observer); }

void TZazudiStudy::removeObserver(IZazudiStudyObserver* observer) { std::erase(observers, observer); }

void TZazudiStudy::notifyObservers() { notifyStudyChanged(); }

// By index: an observer may register another one while it is being told.
void TZazudiStudy::notifyStudyChanged() {
    for (std::size_t i = 0; i < observers.size(); ++i) observers[i]->studyChanged(*this);
}

void TZazudiStudy::notifyResultsUpdated() {
    for (std::size_t i = 0; i < observers.size(); ++i) observers[i]->resultsUpdated(*this);
}

void TZazudiStudy::invalidate(bool notify) {
    resultsValid = false;
    if (!notify) return;
    // An edit is complete: its classes are made durable now, beside the beat records it already
    // wrote, so that a crash or a power cut never leaves the two files telling different stories.
    if (beatClassification != nullptr) beatClassification->save();
    notifyStudyChanged();
}

int TZazudiStudy::getSignalHourCount() const { return signal == nullptr ? 0 : wholeHours(signal->getDuration()); }

int TZazudiStudy::getHourCount() const { return beatList == nullptr ? 0 : wholeHours(beatList->getLastBeatTime()); }

bool TZazudiStudy::hasBeats() const { return beatList != nullptr && beatClassification != nullptr; }

int TZazudiStudy::channelCount() const { return signal == nullptr ? 0 : signal->getChannelCount(); }

void TZazudiStudy::deleteBeat(std::int32_t index, bool notify) {
    beats::TBeat beat;
    if (!hasBeats() || !beatList->getBeat(index, beat)) return;
    BeatReclassifier reclassifier = makeReclassifier();
    if (removeBeat(beat, reclassifier) && notify) invalidate(true);
}

void TZazudiStudy::deleteBeats(std::span<const std::int32_t> indices) {
    if (!hasBeats()) return;
    // The indices may be a class's own member list, which the deletions shrink and finally free.
    const std::vector<std::int32_t> toDelete(indices.begin(), indices.end());
    BeatReclassifier reclassifier = makeReclassifier();
    bool deleted = false;
    for (const std::int32_t index : toDelete) {
        beats::TBeat beat;
        if (beatList->getBeat(index, beat) && removeBeat(beat, reclassifier)) deleted = true;
    }
    if (deleted) invalidate(true);
}

bool TZazudiStudy::removeBeat(const beats::TBeat& beat, BeatReclassifier& reclassifier) {
    if (!beat.valid || beat.classId < 0) return false;
    beatList->deleteBeat(beat.id);
    beats::TBeat next;
    if (beatList->getNextValidBeat(beat.id, next) && rrOf(next) > 0.0) {
        beats::TBeat previous;
        const bool hasPrevious = beatList->getPreviousValidBeat(beat.id, previous);
        next.setValue(beats::TBeat::RR, hasPrevious ? computeRR(previous, next) : 0.0);
        beatList->updateBeat(next);
    }
    takeOutOfClass(beat);
    beatClassification->getDeletedClass()->addBeat(beat.id);
    updateAfterEdit(beat.id, reclassifier);
    return true;
}

void TZazudiStudy::takeOutOfClass(const beats::TBeat& beat) {
    if (beat.classId == 0) {
        beatClassification->getDefaultClass()->removeBeat(beat.id);
        return;
    }
    beats::TBeatClass* current = beatClassification->getClass(beat.classId);
    if (current == nullptr) return;
    current->removeBeat(beat.id);
    if (current->getBeatCount() == 0) beatClassification->deleteClass(beat.classId);
}

void TZazudiStudy::restoreBeat(std::int32_t index, bool notify) {
    beats::TBeat beat;
    if (!hasBeats() || !beatList->getBeat(index, beat) || beat.classId >= 0) return;
    beatList->undeleteBeat(index);
    beatList->getBeat(index, beat);
    beats::TBeat previous;
    beat.setValue(beats::TBeat::RR, beatList->getPreviousValidBeat(index, previous) ? computeRR(previous, beat) : 0.0);
    beatList->updateBeat(beat);
    beats::TBeat next;
    if (beatList->getNextValidBeat(index, next) && rrOf(next) > 0.0) {
        next.setValue(beats::TBeat::RR, computeRR(beat, next));
        beatList->updateBeat(next);
    }
    beatClassification->getDeletedClass()->removeBeat(index);
    beatClassification->getDefaultClass()->addBeat(index);
    updateAfterEdit(index);
    if (notify) invalidate(true);
}

void TZazudiStudy::moveBeatToNewClass(std::int32_t index, std::string_view label, bool notify) {
    beats::TBeat beat;
    if (!hasBeats() || !beatList->getBeat(index, beat)) return;
    std::int32_t newClassId = 0;
    if (moveBeat(beat, newClassId, label) && notify) invalidate(true);
}

void TZazudiStudy::moveBeatsToNewClass(std::span<const std::int32_t> indices, std::string_view label) {
    if (!hasBeats()) return;
    const std::vector<std::int32_t> toMove(indices.begin(), indices.end());
    std::int32_t newClassId = 0;
    bool moved = false;
    for (const std::int32_t index : toMove) {
        beats::TBeat beat;
        if (beatList->getBeat(index, beat) && moveBeat(beat, newClassId, label)) moved = true;
    }
    if (moved) invalidate(true);
}

// Moves one beat into the class newClassId, which is created and labelled first when it is still
// 0. The label is tried on the new, empty class before the beat leaves its own class, so that a
// refused label leaves every beat and class as it was (the refused class is deleted again).
bool TZazudiStudy::moveBeat(const beats::TBeat& beat, std::int32_t& newClassId, std::string_view label) {
    if (!beat.valid || beat.classId < 0 || rrOf(beat) <= 0.0) return false;
    if (newClassId != 0 && beat.classId == newClassId) return false;
    if (newClassId == 0) {
        const std::int32_t created = beatClassification->createNewClass()->getId();
        try {
            beatClassification->labelClass(created, label);
        } catch (...) {
            beatClassification->deleteClass(created);
            throw;
        }
        newClassId = created;
    }
    takeOutOfClass(beat);
    beatClassification->getClass(newClassId)->addBeat(beat.id);
    return true;
}

void TZazudiStudy::labelClass(std::int32_t classId, std::string_view label) {
    if (beatClassification != nullptr) beatClassification->labelClass(classId, label);
    invalidate(true);
}

void TZazudiStudy::labelClasses(std::span<const std::int32_t> classIds, std::string_view label) {
    if (beatClassification != nullptr) {
        for (const std::int32_t classId : classIds) beatClassification->labelClass(classId, label);
    }
    invalidate(true);
}

void TZazudiStudy::deleteRR(std::int32_t index, bool notify) {
    beats::TBeat beat;
    if (!hasBeats() || !beatList->getBeat(index, beat)) return;
    // Out of its class before the RR changes: the class takes back exactly the RR it was given.
    if (beat.classId > 0) takeOutOfClass(beat);
    beat.setValue(beats::TBeat::RR, 0.0);
    beatList->updateBeat(beat);
    if (beat.classId > 0) beatClassification->getDefaultClass()->addBeat(index);
    updateAfterEdit(index);
    invalidate(notify);
}

void TZazudiStudy::restoreRR(std::int32_t index) {
    beats::TBeat beat;
    beats::TBeat previous;
    if (!hasBeats() || !beatList->getBeat(index, beat) || !beatList->getPreviousValidBeat(index, previous)) {
        return;
    }
    beat.setValue(beats::TBeat::RR, computeRR(previous, beat));
    beatList->updateBeat(beat);
    updateAfterEdit(index);
    invalidate(true);
}

BeatReclassifier TZazudiStudy::makeReclassifier() const {
    return BeatReclassifier(*beatList, *beatClassification, channelCount());
}

void TZazudiStudy::updateAfterEdit(std::int32_t index) {
    BeatReclassifier reclassifier = makeReclassifier();
    updateAfterEdit(index, reclassifier);
}

void TZazudiStudy::updateAfterEdit(std::int32_t index, BeatReclassifier& reclassifier) {
    beats::TBeat edited;
    if (!beatList->getBeat(index, edited)) return;
    const std::vector<beats::TBeat> following = updateRRReference(edited, kEditReach);
    reclassifier.reclassify(edited, following);
}

// The smallest difference over the channels, from the R waves where both beats have one, else
// from the fiducial points; a difference of 0 gives way to the next channel's.
double TZazudiStudy::computeRR(const beats::TBeat& earlier, const beats::TBeat& later) const {
    double rrS = 0.0;
    for (int c = 0; c < channelCount(); ++c) {
        const bool rWaves = earlier.hasMeasure(c, beats::TBeat::RTime) && later.hasMeasure(c, beats::TBeat::RTime);
        const int measure = rWaves ? beats::TBeat::RTime : beats::TBeat::Fiducial;
        const double differenceS = std::fabs(later.getMeasure(c, measure) - earlier.getMeasure(c, measure));
        if (differenceS < rrS || rrS == 0.0) rrS = differenceS;
    }
    return rrS;
}

// Each following beat's average RR becomes the median (the upper one of an even count) of the
// usable RR values of the reach beats before it, the edited beat left out of the window.
std::vector<beats::TBeat> TZazudiStudy::updateRRReference(const beats::TBeat& edited, int reach) {
    const std::vector<beats::TBeat> before = validBeatsBefore(*beatList, edited, reach);
    std::vector<beats::TBeat> after = validBeatsAfter(*beatList, edited, reach);
    // Slots 0 .. reach - 1 hold the beats before, nearest last; slot reach + k the k-th after.
    std::vector<const beats::TBeat*> window(static_cast<std::size_t>(2 * reach), nullptr);
    for (std::size_t k = 0; k < before.size(); ++k) window[reach - 1 - k] = &before[k];
    for (std::size_t k = 0; k < after.size(); ++k) window[reach + k] = &after[k];
    std::vector<double> usable;
    for (std::size_t k = 0; k < after.size(); ++k) {
        usable.clear();
        for (std::size_t slot = k; slot < k + static_cast<std::size_t>(reach); ++slot) {
            if (window[slot] == nullptr) continue;
            const double rr = rrOf(*window[slot]);
            if (rr > 0.0 && rr < kMaximumAverageRRS) usable.push_back(rr);
        }
        std::sort(usable.begin(), usable.end());
        const double averageRR = usable.empty() ? 0.0 : usable[usable.size() / 2];
        beats::TBeat& beat = after[k];
        beat.setValue(beats::TBeat::AverageRR, averageRR);
        beat.setValue(beats::TBeat::HeartRate, averageRR > 0.0 ? 60.0 / averageRR : 0.0);
        beatList->updateBeat(beat);
    }
    return after;
}

} // namespace zazudi::study
