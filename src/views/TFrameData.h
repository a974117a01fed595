#pragma once

#include "views/StudyFrame.h"

namespace zazudi::views {

// The beat data pane: what is known of the strip's current beat.
class TFrameData : public StudyFrame {
    Q_OBJECT

public:
    explicit TFrameData(QWidget* parent = nullptr);
    // Shows the beat; the same id again does nothing.
    void setBeat(int beatId);
    // The beat shown; 0 before any.
    int beatId() const noexcept { return beatId_; }

private:
    int beatId_ = 0;
};

} // namespace zazudi::views
