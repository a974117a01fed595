#pragma once

#include <QImage>
#include <array>
#include <memory>

#include "views/AverageBeatRenderer.h"
#include "views/AverageCursors.h"
#include "views/StudyFrame.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace zazudi::beats {
class TBeatAverager;
}
namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::workflow {
class WholeRecording;
}

namespace zazudi::views {

class AverageBeatWidget;

// The average beat of a time range ending at a chosen beat, on one channel, with twelve measurement
// cursors dragged with the mouse and the table of thirteen measurements they give. The view only
// reads the study and follows no notice of it: the average changes when a beat is passed or the
// range changes. The cursors belong to the frame and survive beat, channel and study changes.
class TFrameAverage : public StudyFrame {
    Q_OBJECT

public:
    static constexpr double kAveragerRangeS = 20.0;

    // The database serves the colour group at every paint: it may be edited while the view lives.
    TFrameAverage(database::TZazudiDatabase& database, QWidget* parent = nullptr);
    ~TFrameAverage() override;

    // A new averager over the study's recording and classes, still empty (a flat line). The averager
    // reads every frame of the recording, the last partial block's too: read in whole blocks, the
    // beats of the recording's last seconds were averaged as flat lines.
    void setStudy(study::TZazudiStudy* study) override;
    // Averages the valid beats whose time lies in the chosen range ending at the end of the beat
    // (none for an id that names no beat) and redraws.
    void setBeat(int beatId);
    // The beat the average ends at; 0 before any.
    int beatId() const noexcept { return selectedBeat_; }
    void updateView();

    // What the controls do.
    void selectChannel(int channel);
    void showCursorSet(AverageCursors::Set set);
    void applyScale(const QString& text);
    // The scale edit lost the focus or took Enter.
    void confirmScale();
    void selectTimeRange(int index);
    // The pointer over the picture at x (pixels from its left); left: the left button held.
    void pointerMoved(int x, bool left);

    const AverageCursors& cursors() const noexcept { return cursors_; }
    const std::array<AverageMeasure, AverageCursors::kMeasureCount>& measures() const noexcept { return measures_; }
    int highlightedCursor() const noexcept { return highlightedCursor_; }
    int channel() const noexcept { return channel_; }
    double scale() const noexcept { return scale_; }
    double timeRange() const noexcept { return timeRangeS_; }
    // The shown channel's average; empty without study.
    signal::VectorPropio average() const;
    // The number of beats in that average.
    int averagedBeats() const;
    // The picture as the view paints it now, colours read from the database's group at this call.
    AverageBeatPicture picture() const;
    QImage renderImage(QSize size) const;

    QComboBox* cbTimeRange;
    QLineEdit* edScale;
    std::array<QToolButton*, 3> sbChannels;
    QToolButton* btCursorsAll;
    QToolButton* btCursorsWave;
    QToolButton* btCursorsST;
    AverageBeatWidget* pbAverageBeat;

private:
    void measure();
    // The width of the drawing area, the paint box less the table's band.
    int drawingWidth() const;
    double windowS() const;

    database::TZazudiDatabase& database_;
    // Declared before the averager that reads it, so that it outlives it.
    std::unique_ptr<workflow::WholeRecording> recording_;
    std::unique_ptr<beats::TBeatAverager> averager_;
    AverageCursors cursors_;
    std::array<AverageMeasure, AverageCursors::kMeasureCount> measures_;
    int selectedBeat_ = 0;
    double timeRangeS_ = 10.0;
    int highlightedCursor_ = -1;
    int channel_ = 0;
    double scale_ = 1.0;
};

} // namespace zazudi::views
