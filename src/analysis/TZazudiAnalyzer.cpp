/*
 * Drives one pass over a beat list: it begins the analyses, feeds them each valid beat, ends them,
 * and tells the observers about begin, progress and end. Analyses and observers are held as plain
 * pointers and called in the order they were added, so they must outlive the pass.
 */
#include "analysis/TZazudiAnalyzer.h"

#include "analysis/IZazudiAnalyzerObserver.h"
#include "analysis/TZazudiAnalysis.h"
#include "beats/TBeat.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "log/Traza.h"

namespace zazudi::analysis {
namespace {

void logLine(const char* text) { log::Traza::getInstance().printText(log::modules::COR, text); }

} // namespace

TZazudiAnalyzer::TZazudiAnalyzer() = default;

TZazudiAnalyzer::~TZazudiAnalyzer() = default;

void TZazudiAnalyzer::addAnalysis(TZazudiAnalysis* analysis) { analyses_.push_back(analysis); }

void TZazudiAnalyzer::addObserver(IZazudiAnalyzerObserver* observer) { observers_.push_back(observer); }

void TZazudiAnalyzer::analyze(beats::TBeatClassification& classification) {
    // The beats of the morphology classes: unclassified beats are analysed but not in the total.
    const int total = classification.countBeats("");
    // One beat object is refilled for the whole pass, so an analysis that needs a beat later must
    // copy what it wants from it.
    beats::TBeat beat(0, nullptr);
    beats::TBeatList* beatList = classification.getBeatList();
    int count = 0;

    logLine("inicializa el análisis sobre un conjunto de latidos");
    beginAnalyses(classification);
    for (IZazudiAnalyzerObserver* observer : observers_) observer->begin(total);
    logLine("Finaliza notificacion observadores");

    // With no list or no first beat the loop is skipped, yet analyses and observers still get
    // their begin and end.
    if (beatList != nullptr && beatList->getFirstBeat(beat)) {
        do {
            if (beat.valid) {
                analyzeBeat(beat);
                // Only valid beats count: 2500 of them notify at 1000 and 2000, and the last 500
                // are covered by end alone.
                if (++count % progressStep == 0)
                    for (IZazudiAnalyzerObserver* observer : observers_) observer->progress(count);
            }
        } while (beatList->getNextBeat(beat.id, beat));
    }

    logLine("Analisis de conjunto de latidos");
    endAnalyses();
    for (IZazudiAnalyzerObserver* observer : observers_) observer->end();
    logLine("Finaliza analyze");
}

void TZazudiAnalyzer::beginAnalyses(beats::TBeatClassification& classification) {
    for (TZazudiAnalysis* analysis : analyses_) {
        // Must come before beginAnalysis, which may size its series from the classification's beat
        // list.
        analysis->setClassification(&classification);
        analysis->beginAnalysis();
    }
}

void TZazudiAnalyzer::analyzeBeat(const beats::TBeat& beat) {
    for (TZazudiAnalysis* analysis : analyses_) analysis->analyzeBeat(beat);
}

void TZazudiAnalyzer::endAnalyses() {
    for (TZazudiAnalysis* analysis : analyses_) analysis->endAnalysis();
}

} // namespace zazudi::analysis
