#pragma once

#include "views/StudyFrame.h"

namespace zazudi::views {

// The arrhythmia view: the categories of arrhythmia found and their events; the event of a focused
// row is shown, highlighted, on the ECG strip.
class TFrameArrhythmia : public StudyFrame {
    Q_OBJECT

public:
    explicit TFrameArrhythmia(QWidget* parent = nullptr);

    // The focused event's start and end, seconds from the recording's start.
    double eventStart() const noexcept { return eventStart_; }
    double eventEnd() const noexcept { return eventEnd_; }
    // The user focused an event row: its interval is stored, then reported.
    void focusEvent(double startS, double endS);

signals:
    void selectEvent();

private:
    double eventStart_ = 0.0;
    double eventEnd_ = 0.0;
};

} // namespace zazudi::views
