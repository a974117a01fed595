#pragma once

namespace zazudi::beats {

class TBeatClassificator;

// Told of the progress of a classificator's closing phases, synchronously from the thread that
// runs TBeatClassificator::finish: the phase ("merge", "classes", "labeling") and a percentage from
// 0 to 100. An observer may pump the application's message queue before it returns.
class IBeatClassificatorObserver {
public:
    virtual void progress(TBeatClassificator* sender, const char* phase, double percent) = 0;

protected:
    ~IBeatClassificatorObserver() = default;
};

} // namespace zazudi::beats
