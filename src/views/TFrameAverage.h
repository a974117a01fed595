#pragma once

#include "views/StudyFrame.h"

namespace zazudi::views {

// The average beat of a time range ending at a chosen beat.
class TFrameAverage : public StudyFrame {
    Q_OBJECT

public:
    explicit TFrameAverage(QWidget* parent = nullptr);
    // Averages the valid beats of the chosen range that ends at the beat (none for an id that
    // names no beat) and redraws.
    void setBeat(int beatId);
    // The beat the average ends at; 0 before any.
    int beatId() const noexcept { return beatId_; }

private:
    int beatId_ = 0;
};

} // namespace zazudi::views
