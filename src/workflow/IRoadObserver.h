#pragma once

namespace zazudi::workflow {

// The stages of the road from a recording to a processed, analysed study, in their order.
enum class RoadStage { creation, acquisition, preProcessing, detection, classification, analyses, saving };

// "creation", "acquisition", "pre-processing", "detection", "classification", "analyses", "saving".
const char* roadStageName(RoadStage stage);

// Hears a road, synchronously on the thread that runs it: each stage as it starts and ends, and
// its progress in between (whole percent; detection may report a last block past 100). The road's
// cancel request may be made from here.
class IRoadObserver {
public:
    virtual void stageStarted(RoadStage stage) = 0;
    virtual void stageFinished(RoadStage stage) = 0;
    virtual void progress(RoadStage stage, int percent) = 0;

protected:
    ~IRoadObserver() = default;
};

} // namespace zazudi::workflow
