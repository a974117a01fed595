#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <optional>
#include <vector>

#include "beats/IQRSDetectorObserver.h"
#include "beats/IrregularRhythm.h"
#include "beats/LabellingRules.h"
#include "beats/RunningRR.h"
#include "signal/VectorPropio.h"

namespace zazudi::signal {
class TSignal;
}

// The engine that turns the beats of a recording into labelled morphology classes. It observes the
// QRS detector: every beat the detector hands on goes to the class of deleted beats when it is not
// valid, otherwise to the subclass's classify. When detection is over, finish labels every class
// with a basic type from its RR intervals, QRS durations and the correlation of its template with
// the predominant class of the stretch of the recording where its beats lie (indeterminate classes
// also get an RR subtype), and saves the classification.
//
// Calling order: construct; setClassification, thresholds and disabled types; begin; the detector
// delivers its beats; finish; destroy. One run per object. Every call from one thread; the
// labelling may compare class shapes on more (setThreads).
namespace zazudi::beats {

class IBeatClassificatorObserver;
class TBeat;
class TBeatClass;
class TBeatClassification;
class TBeatList;
class TQRSDetector;

class TBeatClassificator : public IQRSDetectorObserver {
public:
    TBeatClassificator() = default;
    virtual ~TBeatClassificator() = default;
    TBeatClassificator(const TBeatClassificator&) = delete;
    TBeatClassificator& operator=(const TBeatClassificator&) = delete;

    void beatDetected(TQRSDetector* sender, TBeat& beat) override;
    // Puts one valid beat into a class.
    virtual void classify(const TBeat& beat) = 0;
    // Stores the three (none owned) and, with a detector, registers with it.
    virtual void begin(TBeatList* beatList, signal::TSignal* signal, TQRSDetector* detector);
    // Saves the classification, leaves the detector and labels the classes. The labels stay in
    // memory until the classification is saved again.
    virtual void finish();

    // The classes to fill; not owned. Must be set before the first beat.
    void setClassification(TBeatClassification* classification) noexcept { classification_ = classification; }
    TBeatClassification* getClassification() const noexcept { return classification_; }

    void setNormalRRRatio(double ratio) noexcept { normalRRRatio_ = ratio; }
    void setPrematureRRRatio(double ratio) noexcept { prematureRRRatio_ = ratio; }
    void setNormalQRSInterval(double seconds) noexcept { normalQRSIntervalS_ = seconds; }
    void setWideQRSInterval(double seconds) noexcept { wideQRSIntervalS_ = seconds; }
    void setNormalMorphFactor(double factor) noexcept { normalMorphFactor_ = factor; }
    void setAbnormalMorphFactor(double factor) noexcept { abnormalMorphFactor_ = factor; }
    // The rules never give a disabled type; a code outside 0 to 5 is ignored.
    void setTypeDisabled(int code, bool disabled);
    // Threads the labelling may use, the calling one included (1 by default); the labels are the
    // same whatever the number.
    void setThreads(int threads) noexcept { threads_ = threads < 1 ? 1 : threads; }

    // The same observer may be listed twice; removal removes every entry of it.
    void addObserver(IBeatClassificatorObserver* observer);
    void removeObserver(IBeatClassificatorObserver* observer);
    void notifyProgress(const char* phase, double percent);

    // Gives every ordinary class a basic type and the type-5 classes an RR subtype.
    void labelClasses();
    // The basic type of a lone beat from its rhythm: 0 or 1 when it and one neighbour are regular
    // (by its narrowest QRS), else 5.
    int classifyRhythm(const TBeat& beat);

protected:
    TBeatList* getBeatList() const noexcept { return beatList_; }
    signal::TSignal* getSignal() const noexcept { return signal_; }

private:
    // One class as the labelling phase sees it, its templates read once.
    struct ClassSummary {
        TBeatClass* beatClass;
        int beatCount;
        double meanRRS;
        double meanRRDifferenceS;
        // The class RR ratio: the premature and normal-rhythm flags and the RR subtypes read it.
        double rrRatio;
        std::vector<signal::VectorPropio> templates;
        std::vector<signal::VectorPropio> reversedTemplates;
    };

    // A class's walk toward a similar earlier class, taken ahead: the candidates it met (earlier
    // classes whose rhythm lets it resemble them, near in time, in the order the labelling meets
    // them), whether each is similar in shape, and where the walk goes on from.
    struct Resemblance {
        std::vector<std::size_t> candidates;
        std::vector<bool> similar;
        std::size_t resumeAt = 0;
    };
    // Per class; as many as were worked out beforehand.
    using Resemblances = std::vector<Resemblance>;

    std::vector<ClassSummary> summariseClasses();
    bool mayPredominate(const ClassSummary& summary) const;
    std::size_t choosePredominant(const std::vector<ClassSummary>& classes) const;
    // Per class, the position of the class its shape is measured against: the predominant class of
    // the stretch of the recording where its members lie. Itself for the predominant classes.
    std::vector<std::size_t> localReferences(const std::vector<ClassSummary>& classes, std::size_t predominant);
    // Calls visit(q), in order from `from`, for the earlier classes q the class at position may
    // resemble: before it and before the first class of fewer than two beats, of a similar rhythm,
    // and whose beats lie within the same hour (or this run did not see where one of them lies),
    // until visit returns true. Returns where the walk goes on from: past the class it stopped at,
    // else where it ends.
    template <typename Visit>
    std::size_t walkEarlier(const std::vector<ClassSummary>& classes, std::size_t position, std::size_t from,
                            Visit&& visit) const;
    // Whether the beats of the two classes at those positions lie within that time of each other
    // (by the stretches holding most of them), or this run did not see where one of them lies.
    bool withinTime(std::size_t first, std::size_t second, double withinS) const;
    // The shape comparisons of the labelling, worked out beforehand on the threads: they read
    // nothing the labelling writes. Empty with one thread.
    Resemblances resemblances(const std::vector<ClassSummary>& classes,
                              const std::vector<std::size_t>& reference) const;
    // The basic type of the first similar earlier class, or -1; a normal class far from the target
    // on some channel gives way to a later ventricular class near it on every one. known: the
    // class's walk as taken ahead; the walk goes on from where that stopped.
    int similarEarlierType(const std::vector<ClassSummary>& classes, std::size_t position,
                           const Resemblance& known) const;
    bool mayLend(int type, const ClassSummary& earlier, const ClassSummary& target) const;
    // A class RR ratio above 0 (known) and below the premature ratio.
    bool isPremature(double rrRatio) const;
    bool similarShape(const ClassSummary& earlier, const ClassSummary& target) const;
    // Whether the two templates correlate above the bound on every channel where both have a QRS
    // (so also where they share none).
    bool correlatesOnEveryChannel(const ClassSummary& earlier, const ClassSummary& target, double bound) const;
    // Whether the two classes' QRS points opposite ways on some channel where both have one.
    bool turnedOnSomeChannel(const ClassSummary& one, const ClassSummary& other) const;
    // A class of several members whose QRS is turned and of another shape on some channel, that
    // matches its reference on another and whose members mostly show no P wave: ventricular,
    // whatever its timing and its resemblances.
    bool isVentricularOnTime(const ClassSummary& summary, const ClassSummary& reference) const;
    // Whether most of the class's members outside fibrillation show a P wave on no channel, and
    // most of its members lie outside fibrillation.
    bool mostlyWithoutPWave(const TBeatClass& beatClass) const;
    unsigned flagsOf(const ClassSummary& summary, const ClassSummary& predominant) const;
    // Lone beats still indeterminate: V when premature with a compensatory pause and of a shape far
    // from their reference's, or when like a ventricular class (likeVentricularClass); else typed by
    // their rhythm (classifyRhythm).
    void labelLoneBeats(const std::vector<ClassSummary>& classes, const std::vector<std::size_t>& reference);
    bool isCompensatedEctopic(const TBeat& beat, const ClassSummary& summary, const ClassSummary& reference) const;
    // The positions of the ventricular and of the normal classes of several members, in list order.
    struct LabelledClasses {
        std::vector<std::size_t> ventricular;
        std::vector<std::size_t> normal;
    };
    // Whether the lone class at that position, its QRS turned against its reference's on some
    // channel, matches a ventricular class of its half hour on every channel, clearly better than
    // any normal class of its half hour.
    bool likeVentricularClass(const std::vector<ClassSummary>& classes, const LabelledClasses& labelled,
                              std::size_t position, const ClassSummary& reference) const;
    // Lone beats still indeterminate in a fast, steady run of beats none of which is like the usual
    // beat: V when wide without a P wave.
    void labelVentricularRuns();
    void labelRRSubtypes(const std::vector<ClassSummary>& classes);
    bool isRegular(const TBeat& beat) const;
    // The time of the beat with that id, when this run saw it.
    std::optional<double> seenTimeS(std::int32_t id) const;
    // Whether the beat shows a P wave on some channel.
    bool hasPWave(const TBeat& beat) const;
    // The narrowest and widest QRS of the channels where the beat has one measured; nothing without.
    struct QRSWidths {
        double narrowestS;
        double widestS;
    };
    std::optional<QRSWidths> qrsWidths(const TBeat& beat) const;
    int channelCount() const;
    void noteRhythm(const TBeat& beat);
    // The mean rhythm reference of the class's members seen by this run, over those whose rhythm
    // was known; 0 when none was known, -1 when none was seen.
    double meanRhythmReferenceS(const TBeatClass& beatClass) const;
    // Moves the members seen by this run in or near stretches of irregular rhythm to a new class
    // labelled N (or labels the class N when all of them lie there).
    void separateIrregular(TBeatClass& beatClass);

    TBeatList* beatList_ = nullptr;
    signal::TSignal* signal_ = nullptr;
    TBeatClassification* classification_ = nullptr;
    TQRSDetector* detector_ = nullptr;
    TypeSwitches typeDisabled_{};
    int threads_ = 1;
    double normalRRRatio_ = 0.95;
    double prematureRRRatio_ = 0.8;
    double normalQRSIntervalS_ = 0.1;
    double wideQRSIntervalS_ = 0.12;
    double normalMorphFactor_ = 0.95;
    double abnormalMorphFactor_ = 0.8;
    std::list<IBeatClassificatorObserver*> observers_;
    // The underlying rhythm at each valid beat of the run, by beat id (-1 where no beat was seen):
    // the reference of the class RR ratio.
    RunningRR rhythm_;
    std::int32_t rhythmValues_ = 0;
    double previousRRS_ = 0.0;
    std::vector<double> rhythmReferenceS_;
    // The time of each valid beat of the run, by beat id (-1 where no beat was seen).
    std::vector<double> beatTimeS_;
    // The stretches of the run in an irregular rhythm, from every valid beat's RR interval.
    IrregularRhythm irregularRhythm_;
    // Per class position, the stretch holding most of its members seen by this run (-1: none).
    std::vector<long> mainStretch_;
    // What the walk toward a similar earlier class reads of each class, in the labelling's order,
    // side by side (noteEarlierRows); the classes of two beats or more come first.
    void noteEarlierRows(const std::vector<ClassSummary>& classes);
    std::vector<double> earlierRRS_;
    std::vector<double> earlierDifferenceS_;
    std::vector<long long> earlierStretch_;
    std::size_t multiBeatClasses_ = 0;
};

} // namespace zazudi::beats
