#pragma once

#include <vector>

namespace zazudi::beats {
class TBeat;
class TBeatClassification;
} // namespace zazudi::beats

namespace zazudi::analysis {

class IZazudiAnalyzerObserver;
class TZazudiAnalysis;

// Runs a set of analyses over the beats of a classification in one pass: every analysis sees a
// beat before the next beat is read, in the order the analyses were added. Lives for one results
// update: construct, add, analyze, delete. It owns neither the analyses nor the observers; the
// same analysis or observer added twice runs or hears everything twice.
class TZazudiAnalyzer {
public:
    TZazudiAnalyzer();
    ~TZazudiAnalyzer();
    TZazudiAnalyzer(const TZazudiAnalyzer&) = delete;
    TZazudiAnalyzer& operator=(const TZazudiAnalyzer&) = delete;

    void addAnalysis(TZazudiAnalysis* analysis);
    void addObserver(IZazudiAnalyzerObserver* observer);

    // One pass over the valid (not deleted) beats of the classification's beat list, in beat
    // order, with four log lines. Every analysis has ended before the observers hear end. Catches
    // nothing: on an exception the analyses already begun are not ended and no observer hears end.
    void analyze(beats::TBeatClassification& classification);

    // The pieces of a pass: the classification handed to each analysis and its beginAnalysis; one
    // beat to every analysis, unchecked; every endAnalysis.
    void beginAnalyses(beats::TBeatClassification& classification);
    void analyzeBeat(const beats::TBeat& beat);
    void endAnalyses();

    static constexpr int progressStep = 1000;  // valid beats between progress notifications

private:
    std::vector<TZazudiAnalysis*> analyses_;
    std::vector<IZazudiAnalyzerObserver*> observers_;
};

} // namespace zazudi::analysis
