#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "workflow/IRoadObserver.h"

namespace zazudi::tools {

// Measures each stage of the road: its wall-clock seconds, the processor seconds the process spent
// in it (user and system; on a busy machine the closer measure of the work), and the peak resident
// memory while it ran (the kernel's high-water mark, reset as each stage starts).
class StageTable : public workflow::IRoadObserver {
public:
    struct Row {
        std::string stage;
        double seconds = 0.0;
        double cpuSeconds = 0.0;
        double peakMegabytes = 0.0;
    };

    void stageStarted(workflow::RoadStage stage) override;
    void stageFinished(workflow::RoadStage stage) override;
    void progress(workflow::RoadStage, int) override {}

    const std::vector<Row>& rows() const noexcept { return rows_; }
    // One line per stage, then the total times and the highest peak.
    std::string format() const;

private:
    std::chrono::steady_clock::time_point started_;
    double startedCpuSeconds_ = 0.0;
    std::vector<Row> rows_;
};

} // namespace zazudi::tools
