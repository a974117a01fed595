#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "study/IZazudiStudyObserver.h"
#include "study/StudyObserverLink.h"

namespace zazudi::database {
struct EcgColorData;
}

namespace zazudi::views {

// A frame's ear on its study: each frame that follows the study has one of its own, named after
// the frame, holding only the frame, and calling nothing but the frame's update() (or its display's)
// so that a notification inside an edit never re-enters the study.
class FrameStudyObserver : public study::IZazudiStudyObserver {
public:
    virtual ~FrameStudyObserver() = default;
    void studyChanged(study::TZazudiStudy&) override {}
    void resultsUpdated(study::TZazudiStudy&) override {}
};

// The base of the study window's frames: each is handed the open study once, and lets go of it
// (setStudy with null) before the database closes the study, so that nothing it keeps points into
// a study that is gone. The frame's observer hears the study from setStudy until that release
// (or the frame's destruction).
class StudyFrame : public QWidget {
    Q_OBJECT

public:
    // The two beat keys the study window hands to the frame that has the focus.
    enum class EditKey { DeleteBeat, RestoreBeat };

    ~StudyFrame() override;

    // Null lets go of the study. A frame that overrides this calls it first.
    virtual void setStudy(study::TZazudiStudy* study);
    study::TZazudiStudy* study() const noexcept { return study_; }
    // The date and time of the recording's first sample (days since 1899-12-30), read once by
    // setStudy; 0 without study, or with an unset or unreadable recording date (logged).
    double recordingStart() const noexcept { return recordingStart_; }
    // The colour group of the displays, copied by frames that draw signals; the study window hands
    // it to every frame before setStudy. The default keeps nothing.
    virtual void setColours(const database::EcgColorData& group);
    // Ctrl+D (DeleteBeat) or Ctrl+R (RestoreBeat) pressed while the focus is in this frame: true
    // when the frame took the key (even when it then does nothing), false to let the study window
    // give it to the ECG strip. The default takes nothing.
    virtual bool editKey(EditKey key);

protected:
    explicit StudyFrame(QWidget* parent);

    // The frame's observer, once, from its constructor; it is registered by each setStudy.
    void listenWith(std::unique_ptr<FrameStudyObserver> observer);

private:
    study::TZazudiStudy* study_ = nullptr;
    double recordingStart_ = 0.0;
    std::unique_ptr<FrameStudyObserver> observer_;
    study::StudyObserverLink link_;  // declared after the observer: unregisters before it goes
};

} // namespace zazudi::views
