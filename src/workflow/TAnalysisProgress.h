#pragma once

#include "analysis/IZazudiAnalyzerObserver.h"

namespace zazudi::workflow {

class IProgressBar;

// Turns an analysis pass's notifications into positions of a progress bar it does not own. The
// pass reports every 1000 analysed beats, so the bar moves in steps of 1000 and ends wherever the
// last full thousand left it. One object per results update.
class TAnalysisProgress : public analysis::IZazudiAnalyzerObserver {
public:
    explicit TAnalysisProgress(IProgressBar& bar) : bar_(bar) {}

    // Range 0 to the total (0 for a total of 0 or below), position 0.
    void begin(int total) override;
    // The position, unless the count lies beyond the bar's maximum (the total counts the classified
    // beats only, so the count may pass it): then the bar stays.
    void progress(int count) override;
    void end() override {}

private:
    IProgressBar& bar_;
};

} // namespace zazudi::workflow
