#pragma once

#include "workflow/IStudyWindowHost.h"

namespace zazudi::workflow {

// Keeps the window host busy for the life of a road, also when the road ends by an exception.
class RoadBusy {
public:
    explicit RoadBusy(IStudyWindowHost& host) : host_(host) { host_.setBusy(true); }
    ~RoadBusy() { host_.setBusy(false); }
    RoadBusy(const RoadBusy&) = delete;
    RoadBusy& operator=(const RoadBusy&) = delete;

private:
    IStudyWindowHost& host_;
};

} // namespace zazudi::workflow
