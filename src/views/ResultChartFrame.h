#pragma once

#include "views/TimePickingFrame.h"

namespace zazudi::views {

// A view made of charts over the study's results (trends and histograms, PR, QT): setStudy lets go
// of the previous study's charts before it builds those of the new one, so that no chart reads a
// series of a study that is closing; the frame's observer calls updateGraphics after every
// results update.
class ResultChartFrame : public TimePickingFrame {
    Q_OBJECT

public:
    // Null leaves the frame empty.
    void setStudy(study::TZazudiStudy* study) final;
    // Repaints every chart from the series it reads (the histograms counted again first).
    virtual void updateGraphics() = 0;

protected:
    using TimePickingFrame::TimePickingFrame;

    // With the frame's study and recording start already set.
    virtual void buildCharts(const study::TZazudiStudy& study) = 0;
    // Deletes every chart and then its adapter.
    virtual void releaseCharts() = 0;
};

} // namespace zazudi::views
