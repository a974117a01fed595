#include "beats/TBeatClassificator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>

#include "beats/BasicType.h"
#include "beats/Correlation.h"
#include "beats/IBeatClassificatorObserver.h"
#include "beats/LocalPredominance.h"
#include "beats/ScreenQuads.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "beats/TQRSDetector.h"
#include "signal/TSignal.h"

namespace zazudi::beats {

namespace {
// The predominant class beats at a normal rate.
constexpr double predominantMinRRS = 0.5;
constexpr double predominantMaxRRS = 1.5;
// An earlier class is compared as similar only with these RR figures and this many candidates.
constexpr double similarRRToleranceS = 0.2;
constexpr double similarRRDifferenceToleranceS = 0.1;
constexpr int maxSimilarCandidates = 30;
// Resemblances worked out beforehand per class: as many as the walk may count. It passes over a
// few earlier classes for their labels without counting them (one in twenty on a day) and then goes
// on from where these stopped; room for twice as many made a third more comparisons, nearly all of
// them never read.
constexpr std::size_t knownCandidates = maxSimilarCandidates;
constexpr double similarCorrelation = 0.95;
// An earlier class lends its type only to classes whose beats lie this near its own.
constexpr double similarWithinS = 3600.0;
constexpr double normalRhythmMaxRRS = 2.0;
constexpr double largeClassShare = 0.01;
constexpr int progressEvery = 10;
// A premature class's members this near a beat of it in fibrillation share the fibrillation's
// rhythm: its edges are not sharp enough to tell them from atrial premature beats.
constexpr double nearFibrillationS = 300.0;
// A lone beat's rhythm is regular with an RR interval in this range and this RR ratio.
constexpr double regularMinRRS = 0.5;
constexpr double regularMaxRRS = 2.0;
constexpr double regularMinRatio = 0.9;
constexpr double loneBeatWideQRSS = 0.14;
// A class beats much faster than the rhythm around the usual beat below this share of it: a run of
// atrial tachycardia, not the sinus beats of a stretch whose usual beat follows a pause.
constexpr double fasterRhythmRatio = 0.7;
// A class's QRS this much wider than its reference's is still the reference's width.
constexpr double sameWidthToleranceS = 0.015;
// A ventricular beat on time: its QRS turned against the usual beat's on some channel and of a
// shape far from it there, while it still matches the usual beat on another.
constexpr double turnedShapeCorrelation = 0.6;
constexpr double matchedShapeCorrelation = 0.8;
// A lone premature beat followed by a full compensatory pause: its interval and the next together
// within these shares of two underlying intervals, and its shape below this correlation with the
// usual beat's on every channel.
constexpr double compensatedMinRatio = 0.95;
constexpr double compensatedMaxRatio = 1.2;
constexpr double farShapeCorrelation = 0.7;
// A lone beat like a ventricular class: above the matched correlation with it on every channel, and
// at least this much above its correlation with any normal class; both classes of its half hour.
constexpr double clearlyNearerCorrelation = 0.1;
constexpr double loneLikeWithinS = 1800.0;

// A run of ventricular tachycardia: this many beats or more in a row, none apart from the usual
// beat, each at most this interval after the one before and the longest interval within this
// share of the shortest (a smaller one in fibrillation), its lone beats' QRS this wide.
constexpr int ventricularRunMinBeats = 3;
constexpr double ventricularRunMaxRRS = 0.5;
constexpr double ventricularRunMinQRSS = 0.1;
constexpr double ventricularRunMaxRRSpread = 1.5;
constexpr double ventricularRunMaxRRSpreadInFibrillation = 1.2;
// RR subtypes of indeterminate classes.
constexpr double prematureSubtypeRatio = 0.85;
constexpr double compensatorySubtypeRatio = 1.2;

// The mean of the running average RR at a class's members: each member's RR difference is its RR
// less that average.
double meanAverageRRS(double meanRRS, double meanRRDifferenceS) { return meanRRS - meanRRDifferenceS; }

// Mean RR over the mean average RR of the members; 0 when that average is not above 0.
double classRRRatio(double meanRRS, double meanRRDifferenceS) {
    const double averageS = meanAverageRRS(meanRRS, meanRRDifferenceS);
    return averageS > 0.0 ? meanRRS / averageS : 0.0;
}
} // namespace

void TBeatClassificator::beatDetected(TQRSDetector*, TBeat& beat) {
    if (beat.valid) {
        noteRhythm(beat);
        classify(beat);
    } else {
        classification_->getDeletedClass()->addBeat(beat.id);
    }
}

// Prematurity is judged against the underlying rhythm. The beats' own average RR admits only
// intervals near itself, so in bigeminy it can lock onto either interval: onto the coupling
// interval (refusing the pauses), which makes every premature beat look on time, or onto the
// compensatory pause (refusing the coupling intervals), which makes the sinus beats between the
// bigeminal stretches look premature. A second average, fed each interval paired with the one before
// it (coupling interval and pause together, as the rhythm they share) under the same admission
// window, shows both: where either average is premature against the other, the paired one is the
// reference; elsewhere the beats' average stays the reference.
void TBeatClassificator::noteRhythm(const TBeat& beat) {
    const double rrS = beat.getValue(TBeat::RR);
    const double pairedS = rrS > 0.0 && previousRRS_ > 0.0 ? (rrS + previousRRS_) / 2.0 : rrS;
    previousRRS_ = rrS;
    const double rhythmS = rhythm_.update(rhythmValues_++, pairedS);
    const double averageS = beat.getValue(TBeat::AverageRR);
    if (beat.id < 0) return;
    const auto at = static_cast<std::size_t>(beat.id);
    if (at >= rhythmReferenceS_.size()) {
        rhythmReferenceS_.resize(at + 1, -1.0);
        beatTimeS_.resize(at + 1, -1.0);
    }
    beatTimeS_[at] = beat.time;
    irregularRhythm_.addInterval(beat.time, rrS);
    const bool lockedOnCoupling = averageS < prematureRRRatio_ * rhythmS;
    const bool lockedOnPause = rhythmS > 0.0 && rhythmS < prematureRRRatio_ * averageS;
    rhythmReferenceS_[at] = lockedOnCoupling || lockedOnPause ? rhythmS : averageS;
}

// A member at which neither average had admitted an interval yet (the start of the run, or just
// after an average restarted) has reference 0: its rhythm is unknown, not 0 s, and averaging it in
// would make the whole class look late.
double TBeatClassificator::meanRhythmReferenceS(const TBeatClass& beatClass) const {
    double sumS = 0.0;
    int seen = 0;
    int known = 0;
    for (const std::int32_t id : beatClass.getBeatIds()) {
        const auto at = static_cast<std::size_t>(id);
        if (id < 0 || at >= rhythmReferenceS_.size() || rhythmReferenceS_[at] < 0.0) continue;
        ++seen;
        if (rhythmReferenceS_[at] == 0.0) continue;
        sumS += rhythmReferenceS_[at];
        ++known;
    }
    if (seen == 0) return -1.0;
    return known > 0 ? sumS / known : 0.0;
}

// Early beats in fibrillation are the rhythm of the fibrillation, not atrial premature beats. A
// class may hold both, when the premature beats outside the fibrillation share its shape and timing
// (one patient's paroxysms, or a day's stretches of another rhythm), so its members in and near
// fibrillation go to a class of their own, labelled N, and the others keep the class's S: in a
// long study, the class's premature beats of another hour are judged by the rhythm of their own.
void TBeatClassificator::separateIrregular(TBeatClass& beatClass) {
    std::vector<std::pair<double, std::int32_t>> members;
    std::vector<double> irregularTimes;
    for (const std::int32_t id : beatClass.getBeatIds()) {
        const std::optional<double> timeS = seenTimeS(id);
        if (!timeS) continue;
        members.emplace_back(*timeS, id);
        if (irregularRhythm_.irregularAt(*timeS)) irregularTimes.push_back(*timeS);
    }
    if (irregularTimes.empty()) return;
    std::sort(irregularTimes.begin(), irregularTimes.end());
    std::vector<std::int32_t> moving;
    for (const auto& [timeS, id] : members) {
        const auto nearest = std::lower_bound(irregularTimes.begin(), irregularTimes.end(), timeS - nearFibrillationS);
        if (nearest != irregularTimes.end() && *nearest <= timeS + nearFibrillationS) moving.push_back(id);
    }
    if (moving.size() == members.size()) {
        beatClass.setLabel(normalType);
        return;
    }
    TBeatClass* inFibrillation = classification_->createNewClass();
    for (const std::int32_t id : moving) {
        beatClass.removeBeat(id);
        inFibrillation->addBeat(id);
    }
    inFibrillation->setLabel(normalType);
}

void TBeatClassificator::begin(TBeatList* beatList, signal::TSignal* signal, TQRSDetector* detector) {
    beatList_ = beatList;
    signal_ = signal;
    detector_ = detector;
    if (detector_ != nullptr) detector_->addObserver(this);
}

// Saved once labelled: the study's close saves the classes again, and a file that already holds
// their labels is then left as it is, where a day's classes saved before their labels were
// rebuilt and written twice, megabytes each time.
void TBeatClassificator::finish() {
    if (detector_ != nullptr) detector_->removeObserver(this);
    labelClasses();
    classification_->save();
}

void TBeatClassificator::setTypeDisabled(int code, bool disabled) {
    if (code >= 0 && code < BasicTypeLabels::typeCount) typeDisabled_[static_cast<std::size_t>(code)] = disabled;
}

void TBeatClassificator::addObserver(IBeatClassificatorObserver* observer) { observers_.push_back(observer); }

void TBeatClassificator::removeObserver(IBeatClassificatorObserver* observer) { observers_.remove(observer); }

void TBeatClassificator::notifyProgress(const char* phase, double percent) {
    for (IBeatClassificatorObserver* observer : observers_) observer->progress(this, phase, percent);
}

int TBeatClassificator::channelCount() const {
    return std::clamp(signal_->getChannelCount(), 0, TBeat::maxChannels);
}

// Classes arrive in ascending id; the stable sort keeps that order among equal member counts.
std::vector<TBeatClassificator::ClassSummary> TBeatClassificator::summariseClasses() {
    std::vector<ClassSummary> classes;
    const int channels = channelCount();
    for (TBeatClass* beatClass = classification_->getFirstClass(); beatClass != nullptr;
         beatClass = classification_->getNextClass()) {
        const double meanRRS = beatClass->getAverageRR();
        const double meanRRDifferenceS = beatClass->getAverageRRDifference();
        // Against the rhythm reference where this run saw the members; a classification labelled
        // without its beats keeps the beats' average RR.
        const double referenceS = meanRhythmReferenceS(*beatClass);
        const double rrRatio = referenceS < 0.0 ? classRRRatio(meanRRS, meanRRDifferenceS)
                                                : (referenceS > 0.0 ? meanRRS / referenceS : 0.0);
        ClassSummary summary{beatClass, beatClass->getBeatCount(), meanRRS, meanRRDifferenceS, rrRatio, {}, {}};
        for (int c = 0; c < channels; ++c) {
            summary.templates.push_back(beatClass->getTemplate(c));
            summary.reversedTemplates.push_back(summary.templates.back().reversed());
        }
        classes.push_back(std::move(summary));
    }
    std::stable_sort(classes.begin(), classes.end(),
                     [](const ClassSummary& a, const ClassSummary& b) { return a.beatCount > b.beatCount; });
    return classes;
}

void TBeatClassificator::labelClasses() {
    const int count = classification_->getClassCount();
    if (count == 0) return;
    const std::vector<ClassSummary> classes = summariseClasses();
    const std::size_t predominant = choosePredominant(classes);
    const std::vector<std::size_t> reference = localReferences(classes, predominant);
    noteEarlierRows(classes);
    const Resemblances known = resemblances(classes, reference);
    const Resemblance none;
    for (std::size_t p = 0; p < classes.size(); ++p) {
        if (reference[p] == p && !classes[p].beatClass->isPaced()) classes[p].beatClass->setLabel(normalType);
    }
    for (std::size_t p = 0; p < classes.size(); ++p) {
        TBeatClass& beatClass = *classes[p].beatClass;
        if (beatClass.isPaced()) {
            beatClass.setLabel(pacedType);
            continue;
        }
        if (reference[p] == p) continue;
        int type = isVentricularOnTime(classes[p], classes[reference[p]])
                       ? ventricularType
                       : similarEarlierType(classes, p, p < known.size() ? known[p] : none);
        if (type < 0) type = basicTypeByRules(flagsOf(classes[p], classes[reference[p]]), typeDisabled_);
        beatClass.setLabel(type);
        if (p % progressEvery == 0) notifyProgress("labeling", static_cast<double>(p) * 100.0 / count);
    }
    // Last, so that no class takes S from a class this turns to N: a premature class of a sinus
    // stretch is not like the rhythm of a stretch in fibrillation.
    for (const ClassSummary& summary : classes) {
        TBeatClass& beatClass = *summary.beatClass;
        if (beatClass.getBasicType() == supraventricularType) separateIrregular(beatClass);
    }
    labelLoneBeats(classes, reference);
    labelRRSubtypes(classes);
}

// Not paced, and beating at a normal, steady rate: which one beat cannot show. A class of one
// beat taken for a stretch's usual beat, where the stretch's own beats beat too fast or unsteadily,
// had every other class of the stretch measured against a single, perhaps flat, shape.
bool TBeatClassificator::mayPredominate(const ClassSummary& summary) const {
    if (summary.beatClass->isPaced() || summary.beatCount < 2) return false;
    if (summary.meanRRS < predominantMinRRS || summary.meanRRS > predominantMaxRRS) return false;
    const double ratio = summary.meanRRS > 0.0 ? (summary.meanRRS + summary.meanRRDifferenceS) / summary.meanRRS : 0.0;
    return ratio > normalRRRatio_;
}

// The largest class that may predominate; else the largest class.
std::size_t TBeatClassificator::choosePredominant(const std::vector<ClassSummary>& classes) const {
    for (std::size_t p = 0; p < classes.size(); ++p) {
        if (mayPredominate(classes[p])) return p;
    }
    return 0;
}

// Where this run saw no member of a class (a classification labelled without its beats), the class
// is measured against the predominant class of the whole recording.
std::vector<std::size_t> TBeatClassificator::localReferences(const std::vector<ClassSummary>& classes,
                                                             std::size_t predominant) {
    std::vector<bool> candidate(classes.size());
    for (std::size_t p = 0; p < classes.size(); ++p) candidate[p] = mayPredominate(classes[p]);
    LocalPredominance local(classes.size(), std::move(candidate), predominant);
    for (std::size_t p = 0; p < classes.size(); ++p) {
        for (const std::int32_t id : classes[p].beatClass->getBeatIds()) {
            if (const std::optional<double> timeS = seenTimeS(id)) local.addMember(p, *timeS);
        }
    }
    std::vector<std::size_t> references = local.references();
    references[predominant] = predominant;
    mainStretch_ = local.mainStretches();
    return references;
}

bool TBeatClassificator::withinTime(std::size_t first, std::size_t second, double withinS) const {
    const auto nearStretches = static_cast<long>(withinS / LocalPredominance::stretchS);
    if (first >= mainStretch_.size() || second >= mainStretch_.size()) return true;
    const long firstStretch = mainStretch_[first];
    const long secondStretch = mainStretch_[second];
    return firstStretch < 0 || secondStretch < 0 || std::labs(firstStretch - secondStretch) <= nearStretches;
}

namespace {

// Of the classes from begin to end, those whose rhythm lets the target, of mean RR rrS and mean RR
// difference differenceS, resemble them (an undefined mean does not rule a class out) and whose
// main stretch lies within nearStretches of the target's (a stretch of -1, unknown, is near any),
// into near's first places, ascending; returns how many. Four at a time (|d| > t is d > t or
// -d > t, for a d that is not a number too), the last few one by one.
__attribute__((target_clones("avx2", "default")))
std::size_t screenEarlier(const double* rowRRS, const double* rowDifferenceS, const long long* rowStretch,
                          std::size_t begin, std::size_t end, double rrS, double differenceS, long long stretch,
                          long long nearStretches, std::size_t* near) {
    const auto similar = [&](double earlierRRS, double earlierDifferenceS, long long earlierStretch) {
        const double rr = earlierRRS - rrS;
        const double difference = earlierDifferenceS - differenceS;
        const long long apart = earlierStretch - stretch;
        return !(rr > similarRRToleranceS || -rr > similarRRToleranceS) &&
               !(difference > similarRRDifferenceToleranceS || -difference > similarRRDifferenceToleranceS) &&
               (earlierStretch < 0 || stretch < 0 || (apart <= nearStretches && -apart <= nearStretches));
    };
    const screen::Within rr(rrS, similarRRToleranceS);
    const screen::Within difference(differenceS, similarRRDifferenceToleranceS);
    screen::MaskQuad target;
    screen::MaskQuad within;
    screen::fill(target, stretch);
    screen::fill(within, nearStretches);
    const screen::MaskQuad anyStretch = target < 0;
    std::size_t kept = 0;
    std::size_t q = begin;
    for (; q + 4 <= end; q += 4) {
        screen::MaskQuad rrFar;
        screen::MaskQuad differenceFar;
        screen::beyond(rowRRS, q, rr, rrFar);
        screen::beyond(rowDifferenceS, q, difference, differenceFar);
        screen::MaskQuad stretches;
        std::memcpy(&stretches, rowStretch + q, sizeof stretches);
        const screen::MaskQuad apart = stretches - target;
        const screen::MaskQuad farInTime = ~(stretches < 0) & ~anyStretch & ((apart > within) | (-apart > within));
        kept = screen::keep(rrFar | differenceFar | farInTime, q, kept, near);
    }
    for (; q < end; ++q) {
        near[kept] = q;
        kept += similar(rowRRS[q], rowDifferenceS[q], rowStretch[q]);
    }
    return kept;
}

} // namespace

void TBeatClassificator::noteEarlierRows(const std::vector<ClassSummary>& classes) {
    earlierRRS_.clear();
    earlierDifferenceS_.clear();
    earlierStretch_.clear();
    multiBeatClasses_ = classes.size();
    for (std::size_t q = 0; q < classes.size(); ++q) {
        earlierRRS_.push_back(classes[q].meanRRS);
        earlierDifferenceS_.push_back(classes[q].meanRRDifferenceS);
        // A class this run did not see has no stretch, which is near any.
        earlierStretch_.push_back(q < mainStretch_.size() ? mainStretch_[q] : -1);
        // The classes are sorted by member count.
        if (classes[q].beatCount < 2) multiBeatClasses_ = std::min(multiBeatClasses_, q);
    }
}

// Over a day the patient's beats drift in shape, and two classes hours apart may correlate on one
// channel while one is ventricular and the other not: a class of the evening would take N from a
// class of the morning. Within an hour the resemblance still speaks for the same kind of beat. The
// classes are screened a stretch of them at a time, from the rows, the walk mostly ending in the
// first.
template <typename Visit>
std::size_t TBeatClassificator::walkEarlier(const std::vector<ClassSummary>& classes, std::size_t position,
                                            std::size_t from, Visit&& visit) const {
    constexpr std::size_t kStretch = 64;
    const auto nearStretches = static_cast<long long>(similarWithinS / LocalPredominance::stretchS);
    const ClassSummary& target = classes[position];
    const long long stretch = earlierStretch_[position];
    const std::size_t end = std::min(position, multiBeatClasses_);
    std::array<std::size_t, kStretch> near;
    for (std::size_t begin = from; begin < end; begin += kStretch) {
        const std::size_t count =
            screenEarlier(earlierRRS_.data(), earlierDifferenceS_.data(), earlierStretch_.data(), begin,
                          std::min(begin + kStretch, end), target.meanRRS, target.meanRRDifferenceS, stretch,
                          nearStretches, near.data());
        for (std::size_t k = 0; k < count; ++k) {
            if (visit(near[k])) return near[k] + 1;
        }
    }
    return std::max(from, end);
}

// The RR tolerances let classes step from on time to premature a little at a time: a class of
// beats slightly early, labelled N, would lend N to a class of atrial premature beats, and that one
// to a still earlier class. So N goes to a premature class only from a premature class. S and V
// still pass across the premature ratio: atrial beats just later than it keep the label of their
// earlier fellows, and a ventricular shape is ventricular whenever it comes.
bool TBeatClassificator::mayLend(int type, const ClassSummary& earlier, const ClassSummary& target) const {
    return type != normalType || isPremature(earlier.rrRatio) || !isPremature(target.rrRatio);
}

bool TBeatClassificator::isPremature(double rrRatio) const { return rrRatio > 0.0 && rrRatio < prematureRRRatio_; }

bool TBeatClassificator::correlatesOnEveryChannel(const ClassSummary& earlier, const ClassSummary& target,
                                                  double bound) const {
    for (int c = 0; c < channelCount(); ++c) {
        if (earlier.beatClass->getPolarity(c) == 0 || target.beatClass->getPolarity(c) == 0) continue;
        if (!correlationExceeds(earlier.reversedTemplates[c], target.templates[c], bound)) return false;
    }
    return true;
}

bool TBeatClassificator::turnedOnSomeChannel(const ClassSummary& one, const ClassSummary& other) const {
    for (int c = 0; c < channelCount(); ++c) {
        const int polarity = one.beatClass->getPolarity(c);
        const int otherPolarity = other.beatClass->getPolarity(c);
        if (polarity != 0 && otherPolarity != 0 && polarity != otherPolarity) return true;
    }
    return false;
}

bool TBeatClassificator::similarShape(const ClassSummary& earlier, const ClassSummary& target) const {
    const int channels = channelCount();
    for (int c = 0; c < channels; ++c) {
        if (correlationExceeds(earlier.reversedTemplates[c], target.templates[c], similarCorrelation)) return true;
    }
    return false;
}

// The walk below passes over earlier classes by the labels it has given them, so it stays in one
// thread; its shape comparisons, by far its cost, do not depend on the labels.
TBeatClassificator::Resemblances TBeatClassificator::resemblances(const std::vector<ClassSummary>& classes,
                                                                   const std::vector<std::size_t>& reference) const {
    if (threads_ < 2) return {};
    Resemblances known(classes.size());
    const auto work = [&](std::size_t first, std::size_t step) {
        for (std::size_t p = first; p < classes.size(); p += step) {
            const ClassSummary& target = classes[p];
            if (reference[p] == p || target.beatClass->isPaced()) continue;
            Resemblance& walk = known[p];
            walk.resumeAt = walkEarlier(classes, p, 0, [&](std::size_t q) {
                walk.candidates.push_back(q);
                walk.similar.push_back(similarShape(classes[q], target));
                // The walk mostly ends at the first similar class; should it pass over that one for
                // its label, it goes on from the next.
                return walk.similar.back() || walk.similar.size() >= knownCandidates;
            });
        }
    };
    const auto step = static_cast<std::size_t>(threads_);
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < step; ++t) helpers.emplace_back(work, t, step);
    work(0, step);
    for (std::thread& helper : helpers) helper.join();
    return known;
}

// A ventricular beat that comes on time looks to the rules like the usual beat with a bundle branch
// block, and its shape may match the usual beat's on the channels that see it from the side, so
// neither its timing nor its width nor its best channel tells it apart; an earlier class of the
// usual beat would lend it N. It has no P wave of its own, which the usual beat, a conducted beat
// of another shape (pre-excitation, a block) and an aberrant atrial beat all have. In fibrillation
// no beat has one, so members there say nothing. A class far from its reference on every channel
// may be measured against the usual beat of another rhythm (a stretch of a block whose own beats
// cannot predominate), and conducted beats whose P wave the detector misses would turn ventricular;
// one that still matches the reference on a channel is measured against its own usual beat.
bool TBeatClassificator::isVentricularOnTime(const ClassSummary& summary, const ClassSummary& reference) const {
    if (summary.beatCount < 2 || typeDisabled_[ventricularType]) return false;
    // Nearly every class has the reference's polarities: then no channel can be turned, and no
    // shape need be compared.
    if (!turnedOnSomeChannel(summary, reference)) return false;
    const TBeatClass& beatClass = *summary.beatClass;
    bool turned = false;
    bool matched = false;
    for (int c = 0; c < channelCount(); ++c) {
        const int polarity = beatClass.getPolarity(c);
        const int referencePolarity = reference.beatClass->getPolarity(c);
        if (polarity == 0 || referencePolarity == 0) continue;
        const double correlation = maxConvolution(reference.reversedTemplates[c], summary.templates[c]);
        turned = turned || (polarity != referencePolarity && correlation < turnedShapeCorrelation);
        matched = matched || correlation > matchedShapeCorrelation;
    }
    return turned && matched && mostlyWithoutPWave(beatClass);
}

// A class lying mostly in fibrillation says nothing, even with a few members in a stretch too short
// to be judged irregular.
bool TBeatClassificator::mostlyWithoutPWave(const TBeatClass& beatClass) const {
    int withPWave = 0;
    int withoutPWave = 0;
    int inFibrillation = 0;
    for (const std::int32_t id : beatClass.getBeatIds()) {
        if (const std::optional<double> timeS = seenTimeS(id); timeS && irregularRhythm_.irregularAt(*timeS)) {
            ++inFibrillation;
            continue;
        }
        TBeat beat;
        if (!beatList_->getBeat(id, beat)) continue;
        ++(hasPWave(beat) ? withPWave : withoutPWave);
    }
    return withoutPWave > withPWave && withoutPWave + withPWave > inFibrillation;
}

// The list is sorted by member count, so the walk ends at the first class with fewer than two.
int TBeatClassificator::similarEarlierType(const std::vector<ClassSummary>& classes, std::size_t position,
                                           const Resemblance& known) const {
    const ClassSummary& target = classes[position];
    int examined = 0;
    bool farNormal = false;
    // The type the candidate at q lends, if the walk ends there; its shape as taken ahead if known.
    const auto lends = [&](std::size_t q, std::optional<bool> similar) -> std::optional<int> {
        const ClassSummary& earlier = classes[q];
        const int type = earlier.beatClass->getBasicType();
        if (type == unknownType || type == pacedType || !mayLend(type, earlier, target)) return std::nullopt;
        ++examined;
        if (!(similar ? *similar : similarShape(earlier, target))) return std::nullopt;
        // Like a normal class on one channel, far from it on another: the normal class lends N
        // unless a ventricular class comes after that the target is near on every channel.
        if (type == normalType && !correlatesOnEveryChannel(earlier, target, abnormalMorphFactor_)) {
            farNormal = true;
            return std::nullopt;
        }
        if (!farNormal) return type;
        const bool nearEverywhere =
            type == ventricularType && correlatesOnEveryChannel(earlier, target, abnormalMorphFactor_);
        return nearEverywhere ? type : normalType;
    };
    for (std::size_t k = 0; k < known.candidates.size() && examined < maxSimilarCandidates; ++k) {
        if (const auto type = lends(known.candidates[k], known.similar[k])) return *type;
    }
    if (examined < maxSimilarCandidates) {
        std::optional<int> lent;
        walkEarlier(classes, position, known.resumeAt, [&](std::size_t q) {
            lent = lends(q, std::nullopt);
            return lent.has_value() || examined >= maxSimilarCandidates;
        });
        if (lent) return *lent;
    }
    return farNormal ? normalType : -1;
}

// A beat's shape may differ from the reference's on one channel only (an ectopic focus seen from
// the side on the others), so a class that differs clearly on any channel is told apart; and a
// bundle branch block makes the patient's own beats wide, so width counts against the reference's.
// A run of atrial tachycardia draws the running average RR down to its own rate within a few beats,
// so its beats do not look premature against it; a narrow class of the usual QRS direction is also
// premature when it beats much faster than the rhythm around the usual beat of its stretch. A wide or turned QRS is
// left to the running average: an aberrant or ventricular run is not told apart by its rate.
unsigned TBeatClassificator::flagsOf(const ClassSummary& summary, const ClassSummary& predominant) const {
    const TBeatClass& beatClass = *summary.beatClass;
    const TBeatClass& reference = *predominant.beatClass;
    const int channels = channelCount();
    double maxCorrelation = 0.0;
    double minCorrelation = 0.0;
    bool compared = false;
    bool flipped = false;
    double maxQRSS = 0.0;
    double referenceQRSS = 0.0;
    for (int c = 0; c < channels; ++c) {
        if (reference.getPolarity(c) != 0) referenceQRSS = std::max(referenceQRSS, reference.getAverageQRSDuration(c));
        if (beatClass.getPolarity(c) == 0) continue;
        maxQRSS = std::max(maxQRSS, beatClass.getAverageQRSDuration(c));
        if (reference.getPolarity(c) == 0) continue;
        flipped = flipped || beatClass.getPolarity(c) != reference.getPolarity(c);
        const double correlation = maxConvolution(predominant.reversedTemplates[c], summary.templates[c]);
        maxCorrelation = std::max(maxCorrelation, correlation);
        minCorrelation = compared ? std::min(minCorrelation, correlation) : correlation;
        compared = true;
    }
    const bool aboutReferenceWidth = maxQRSS < referenceQRSS + sameWidthToleranceS;
    const bool narrow = maxQRSS > 0.0 && (maxQRSS < normalQRSIntervalS_ || aboutReferenceWidth);
    const bool wide = maxQRSS > wideQRSIntervalS_ && !aboutReferenceWidth;
    const double ratio = summary.rrRatio;
    const bool early = isPremature(ratio);
    // The rhythm around the usual beats: the mean running average at them, not their own mean RR,
    // which in bigeminy is the compensatory pause.
    const double usualRhythmS = meanAverageRRS(predominant.meanRRS, predominant.meanRRDifferenceS);
    const bool fasterThanReference = summary.meanRRS > 0.0 && summary.meanRRS < fasterRhythmRatio * usualRhythmS;
    unsigned flags = 0;
    if (summary.meanRRS < normalRhythmMaxRRS && ratio > normalRRRatio_) flags |= normalRhythm;
    if (narrow) flags |= narrowQRS;
    if (wide) flags |= wideQRS;
    if (maxCorrelation > normalMorphFactor_) flags |= normalShape;
    if (maxCorrelation > 0.0 && maxCorrelation < abnormalMorphFactor_) flags |= abnormalShape;
    if (minCorrelation > 0.0 && minCorrelation < abnormalMorphFactor_) flags |= differentShape;
    if (flipped) flags |= polarityFlipped;
    if (early || (fasterThanReference && narrow && !wide && !flipped)) flags |= premature;
    if (summary.beatCount >= 2) flags |= severalBeats;
    if (summary.beatCount > largeClassShare * beatList_->getCount()) flags |= largeClass;
    return flags;
}

void TBeatClassificator::labelLoneBeats(const std::vector<ClassSummary>& classes,
                                        const std::vector<std::size_t>& reference) {
    // A day has thousands of classes: each lone beat looks only at those it may be like.
    LabelledClasses labelled;
    for (std::size_t q = 0; q < classes.size() && classes[q].beatCount >= 2; ++q) {
        const int type = classes[q].beatClass->getBasicType();
        if (type == ventricularType) labelled.ventricular.push_back(q);
        if (type == normalType) labelled.normal.push_back(q);
    }
    for (std::size_t p = 0; p < classes.size(); ++p) {
        const ClassSummary& summary = classes[p];
        TBeatClass& beatClass = *summary.beatClass;
        if (summary.beatCount > 1 || beatClass.getBasicType() != unknownType) continue;
        TBeat beat;
        if (!beatClass.getBeat(0, beat)) continue;
        const ClassSummary& usual = classes[reference[p]];
        const int type = isCompensatedEctopic(beat, summary, usual) || likeVentricularClass(classes, labelled, p, usual)
                             ? ventricularType
                             : classifyRhythm(beat);
        if (!typeDisabled_[static_cast<std::size_t>(type)]) beatClass.setLabel(type);
    }
    labelVentricularRuns();
}

// In a run of ventricular tachycardia each beat has a shape of its own, so each is a class of one
// that neither its shape nor its rhythm types: the run itself does, fast, steady and wide.
void TBeatClassificator::labelVentricularRuns() {
    if (typeDisabled_[ventricularType]) return;
    const auto basicTypeOf = [this](const TBeat& beat) {
        TBeatClass* beatClass = beat.classId > 0 ? classification_->getClass(beat.classId) : nullptr;
        return beatClass != nullptr ? beatClass->getBasicType() : unknownType;
    };
    const auto inRun = [&](const TBeat& beat) {
        const double rrS = beat.getValue(TBeat::RR);
        const int type = basicTypeOf(beat);
        return (type == unknownType || type == ventricularType) && rrS > 0.0 && rrS <= ventricularRunMaxRRS;
    };
    const auto inFibrillation = [this](const TBeat& beat) {
        const std::optional<double> timeS = seenTimeS(beat.id);
        return timeS && irregularRhythm_.irregularAt(*timeS);
    };
    // Wide on some channel, with a P wave on none: an atrial run conducts each beat after its P.
    const auto wideWithoutPWave = [this](const TBeat& beat) {
        const std::optional<QRSWidths> widths = qrsWidths(beat);
        return !hasPWave(beat) && widths && widths->widestS >= ventricularRunMinQRSS;
    };
    // A burst of noise detected as beats comes as fast, but at no steady rate; so do the beats of
    // fibrillation conducted fast and aberrant, where the bar is higher.
    const auto steady = [&](const std::vector<TBeat>& beats) {
        const auto [shortest, longest] = std::minmax_element(
            beats.begin(), beats.end(),
            [](const TBeat& a, const TBeat& b) { return a.getValue(TBeat::RR) < b.getValue(TBeat::RR); });
        const double spread = std::any_of(beats.begin(), beats.end(), inFibrillation)
                                  ? ventricularRunMaxRRSpreadInFibrillation
                                  : ventricularRunMaxRRSpread;
        return longest->getValue(TBeat::RR) <= spread * shortest->getValue(TBeat::RR);
    };
    std::vector<TBeat> run;
    const auto endRun = [&] {
        if (static_cast<int>(run.size()) >= ventricularRunMinBeats && steady(run)) {
            for (const TBeat& beat : run) {
                TBeatClass* beatClass = classification_->getClass(beat.classId);
                if (beatClass == nullptr || beatClass->getBeatCount() != 1 || beatClass->getBasicType() != unknownType ||
                    !wideWithoutPWave(beat)) {
                    continue;
                }
                beatClass->setLabel(ventricularType);
            }
        }
        run.clear();
    };
    const std::int32_t count = beatList_->getCount();
    TBeat beat;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!beatList_->getBeat(i, beat) || !beat.valid) continue;
        if (!inRun(beat)) {
            endRun();
            continue;
        }
        run.push_back(beat);
    }
    endRun();
}

void TBeatClassificator::labelRRSubtypes(const std::vector<ClassSummary>& classes) {
    classification_->addSubtypeLabel(unknownType, TBeatClassification::rrUndeterminedLabel);
    classification_->addSubtypeLabel(unknownType, TBeatClassification::rrPrematureLabel);
    classification_->addSubtypeLabel(unknownType, TBeatClassification::rrCompensatoryLabel);
    classification_->addSubtypeLabel(unknownType, TBeatClassification::rrNormalLabel);
    for (const ClassSummary& summary : classes) {
        if (summary.beatClass->getBasicType() != unknownType) continue;
        const double ratio = summary.rrRatio;
        const std::string* subtype = &TBeatClassification::rrNormalLabel;
        if (ratio <= 0.0) {
            subtype = &TBeatClassification::rrUndeterminedLabel;
        } else if (ratio < prematureSubtypeRatio) {
            subtype = &TBeatClassification::rrPrematureLabel;
        } else if (ratio > compensatorySubtypeRatio) {
            subtype = &TBeatClassification::rrCompensatoryLabel;
        }
        summary.beatClass->setLabel(unknownType, *subtype);
    }
}

// An atrial premature beat resets the sinus node, so the sinus beat after it comes one usual interval
// later and the coupling interval and the pause together fall short of two usual intervals. A
// ventricular one leaves the sinus node alone: the next sinus beat comes on its time, and the two
// intervals make up two usual ones. In fibrillation there is no sinus rhythm to keep. A lone beat
// says nothing more, so its shape must be clearly far from the usual beat's too.
bool TBeatClassificator::isCompensatedEctopic(const TBeat& beat, const ClassSummary& summary,
                                              const ClassSummary& reference) const {
    const auto at = static_cast<std::size_t>(beat.id);
    if (typeDisabled_[ventricularType] || beat.id < 0 || at >= rhythmReferenceS_.size() ||
        !(rhythmReferenceS_[at] > 0.0) || irregularRhythm_.irregularAt(beatTimeS_[at])) {
        return false;
    }
    const double usualS = rhythmReferenceS_[at];
    const double rrS = beat.getValue(TBeat::RR);
    TBeat next;
    if (!isPremature(rrS / usualS) || !beatList_->getNextValidBeat(beat.id, next)) return false;
    const double pairRatio = (rrS + next.getValue(TBeat::RR)) / (2.0 * usualS);
    if (pairRatio < compensatedMinRatio || pairRatio > compensatedMaxRatio) return false;
    double maxCorrelation = 0.0;
    for (int c = 0; c < channelCount(); ++c) {
        if (summary.beatClass->getPolarity(c) == 0 || reference.beatClass->getPolarity(c) == 0) continue;
        maxCorrelation = std::max(maxCorrelation, maxConvolution(reference.reversedTemplates[c], summary.templates[c]));
    }
    return maxCorrelation > 0.0 && maxCorrelation < farShapeCorrelation;
}

// In fibrillation, in a run, or beside a pause a lone beat has no rhythm of its own that types it,
// and a regular one may still be ventricular; its shape speaks when it is nearly that of a
// ventricular class of its half hour on every channel, clearly more than that of any normal class
// (the patient's beats change shape over the day, and a day has thousands of classes). An
// atrial beat conducted with aberration widens as a bundle branch block does and may resemble a
// ventricular class as closely, but keeps the main direction of the usual QRS: a beat from the
// ventricle often turns it.
bool TBeatClassificator::likeVentricularClass(const std::vector<ClassSummary>& classes,
                                              const LabelledClasses& labelled, std::size_t position,
                                              const ClassSummary& reference) const {
    const ClassSummary& target = classes[position];
    if (typeDisabled_[ventricularType] || !turnedOnSomeChannel(target, reference)) return false;
    // The channels where both have a QRS; none makes no likeness.
    const auto sharesAQRS = [&](const ClassSummary& other) {
        for (int c = 0; c < channelCount(); ++c) {
            if (target.beatClass->getPolarity(c) != 0 && other.beatClass->getPolarity(c) != 0) return true;
        }
        return false;
    };
    // Most classes fall short on their first channel, before any exact correlation.
    const auto exceedsEverywhere = [&](const ClassSummary& other, double bound) {
        return sharesAQRS(other) && correlatesOnEveryChannel(other, target, bound);
    };
    // The lowest correlation over the channels where both have a QRS.
    const auto likeness = [&](const ClassSummary& other) {
        double lowest = std::numeric_limits<double>::infinity();
        for (int c = 0; c < channelCount(); ++c) {
            if (target.beatClass->getPolarity(c) == 0 || other.beatClass->getPolarity(c) == 0) continue;
            lowest = std::min(lowest, maxConvolution(other.reversedTemplates[c], target.templates[c]));
        }
        return lowest;
    };
    // A class of another QRS direction on some channel is not of the beat's shape, and the direction
    // costs nothing to compare.
    const auto classesOfItsHalfHour = [&](const std::vector<std::size_t>& positions, const auto& visit) {
        for (const std::size_t q : positions) {
            if (withinTime(q, position, loneLikeWithinS) && !turnedOnSomeChannel(target, classes[q]) &&
                !visit(classes[q])) {
                return;
            }
        }
    };
    std::optional<double> nearestVentricular;
    classesOfItsHalfHour(labelled.ventricular, [&](const ClassSummary& other) {
        if (exceedsEverywhere(other, nearestVentricular.value_or(matchedShapeCorrelation))) nearestVentricular = likeness(other);
        return true;
    });
    if (!nearestVentricular) return false;
    bool asNearANormalClass = false;
    classesOfItsHalfHour(labelled.normal, [&](const ClassSummary& other) {
        asNearANormalClass = exceedsEverywhere(other, *nearestVentricular - clearlyNearerCorrelation);
        return !asNearANormalClass;
    });
    return !asNearANormalClass;
}

bool TBeatClassificator::isRegular(const TBeat& beat) const {
    const double rrS = beat.getValue(TBeat::RR);
    const double averageRRS = beat.getValue(TBeat::AverageRR);
    const double ratio = averageRRS > 0.0 ? rrS / averageRRS : 0.0;
    return rrS >= regularMinRRS && rrS <= regularMaxRRS && ratio > regularMinRatio;
}

int TBeatClassificator::classifyRhythm(const TBeat& beat) {
    TBeat previous;
    std::int32_t id = beat.id;
    do {
        if (!beatList_->getPreviousBeat(id, previous)) return unknownType;
        id = previous.id;
    } while (!previous.valid);
    TBeat next;
    id = beat.id;
    do {
        if (!beatList_->getNextBeat(id, next)) return unknownType;
        id = next.id;
    } while (!next.valid);
    if (!isRegular(beat) || (!isRegular(previous) && !isRegular(next))) return unknownType;
    const std::optional<QRSWidths> widths = qrsWidths(beat);
    return widths && widths->narrowestS > loneBeatWideQRSS ? ventricularType : normalType;
}

std::optional<double> TBeatClassificator::seenTimeS(std::int32_t id) const {
    const auto at = static_cast<std::size_t>(id);
    if (id < 0 || at >= beatTimeS_.size() || beatTimeS_[at] < 0.0) return std::nullopt;
    return beatTimeS_[at];
}

bool TBeatClassificator::hasPWave(const TBeat& beat) const {
    for (int c = 0; c < channelCount(); ++c) {
        if (beat.hasMeasure(c, TBeat::PPolarity) && beat.getMeasure(c, TBeat::PPolarity) != 0.0) return true;
    }
    return false;
}

std::optional<TBeatClassificator::QRSWidths> TBeatClassificator::qrsWidths(const TBeat& beat) const {
    std::optional<QRSWidths> widths;
    for (int c = 0; c < channelCount(); ++c) {
        if (beat.getMeasure(c, TBeat::QrsPolarity) == 0.0 || !beat.hasMeasure(c, TBeat::QrsDuration)) continue;
        const double qrsS = beat.getMeasure(c, TBeat::QrsDuration);
        if (!widths) {
            widths = QRSWidths{qrsS, qrsS};
        } else {
            widths->narrowestS = std::min(widths->narrowestS, qrsS);
            widths->widestS = std::max(widths->widestS, qrsS);
        }
    }
    return widths;
}

} // namespace zazudi::beats
