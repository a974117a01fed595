#pragma once

#include <QString>
#include <QWidget>

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::views {

class ViewPlaceholder;

// The base of the study window's frames: each is handed the open study once, and lets go of it
// (setStudy with null) before the database closes the study, so that nothing it keeps points into
// a study that is gone.
class StudyFrame : public QWidget {
    Q_OBJECT

public:
    // Null lets go of the study.
    virtual void setStudy(study::TZazudiStudy* study);
    study::TZazudiStudy* study() const noexcept { return study_; }
    // The date and time of the recording's first sample (days since 1899-12-30); 0 without study
    // or with an unset date.
    double recordingStart() const;

protected:
    explicit StudyFrame(QWidget* parent);

    // Fills the frame with its view's name until the view is built.
    ViewPlaceholder* addPlaceholder(const QString& title);

private:
    study::TZazudiStudy* study_ = nullptr;
};

} // namespace zazudi::views
