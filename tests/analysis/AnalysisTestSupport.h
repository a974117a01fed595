#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "beats/TBeat.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TRawFileBeatList.h"
#include "signal/TRawFileSignal.h"

namespace zazudi::analysis {
class IZazudiAnalyzerObserver;
class TZazudiAnalysis;
} // namespace zazudi::analysis

// What the analysis tests share: a study in miniature, kept in the study's own files (recording,
// beat file, class file) in a temporary folder, with one class per basic type, and a run of the
// analyzer over it. Beats thus reach the analyses as a study hands them over: times and intervals
// in whole milliseconds, heart rates in single precision.
namespace zazudi::test {

// Beats written by kind letter:
//   N V F S P U  a beat of the class of that basic type (class ids 1 to 6)
//   0            an unclassified beat (class 0)
//   L            a beat of a class never labelled (class 7)
//   ?            a beat whose class id the classification does not hold (99)
//   x            a deleted beat (class -1)
class BeatStudy {
public:
    static constexpr double defaultDuration = 0.1;  // s, the beat's span
    static constexpr double fiducialOffset = 0.04;  // s from the span start to each channel's fiducial

    explicit BeatStudy(int channels = 1);
    ~BeatStudy();

    // A beat of that kind at time t: RR the time since the previous beat made (0 for the first),
    // running average RR equal to it, heart rate 60 / RR (0 without an RR), and the fiducial time
    // on every channel. Not yet in the list: change it and append it.
    beats::TBeat make(char kind, double t);
    void append(const beats::TBeat& beat);
    void add(char kind, double t) { append(make(kind, t)); }
    // One beat per letter, spacing s apart from start.
    void addSequence(std::string_view kinds, double start, double spacing);
    // A beat with the given heart rate (bpm) at t; RR and average RR 60 / bpm (0 when bpm is 0).
    void addRate(double t, double bpm);
    // The beats of a WFDB annotation file on a time base of rate ticks per second (the 24-hour
    // nsr2db series): each beat annotation becomes a beat of its AAMI class (N, S, V, F; paced and
    // unknown beats unclassified) with RR the time since the previous beat (0 for the first),
    // average RR the mean of the last 8 RR intervals and heart rate 60 / that mean. The beats start
    // startS seconds into the study, after those already added (series laid end to end).
    void addWfdbBeats(const std::filesystem::path& annotationFile, double rate, double startS = 0.0);

    // Closes the beat and class files and opens them again, as a reopened study does.
    void reopen();

    // One analyzer run of the analyses over the beats.
    void run(const std::vector<analysis::TZazudiAnalysis*>& analyses,
             const std::vector<analysis::IZazudiAnalyzerObserver*>& observers = {});

    signal::TSignal& signal() { return *signal_; }
    beats::TBeatList& beatList() { return *beats_; }
    beats::TBeatClassification& classification() { return *classification_; }

private:
    void open(std::int32_t mode);

    TempFolder folder_;
    std::unique_ptr<signal::TRawFileSignal<signed char>> signal_;
    std::unique_ptr<beats::TRawFileBeatList> beats_;
    std::unique_ptr<beats::TRawFileBeatClassification> classification_;
    double lastTime_ = -1.0;
};

} // namespace zazudi::test
