#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "workflow/IRoadObserver.h"

namespace zazudi::tools {

// Measures each stage of the road: its wall-clock seconds, the processor seconds the process spent
// in it (user and system; on a busy machine the closer measure of the work), and the peak resident
// memory while it ran (the kernel's high-water mark, reset as each stage starts).
class StageTable : public workflow::IRoadObserver {
public:
    // Hears each stage as it starts, before it is measured: a long run shows how far it got.
    using Announcer = std::function<void(workflow::RoadStage)>;
    StageTable() = default;
    explicit StageTable(Announcer announce) : announce_(std::move(announce)) {}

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
    // The stage's name for the user, translated.
    static std::string title(workflow::RoadStage stage);

private:
    Announcer announce_;
    std::chrono::steady_clock::time_point started_;
    double startedCpuSeconds_ = 0.0;
    std::vector<Row> rows_;
};

} // namespace zazudi::tools
