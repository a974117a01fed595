#pragma once

#include "views/StudyFrame.h"

namespace zazudi::database {
struct EcgColorData;
}
namespace zazudi::components {
class TLinearEcgDisplay;
}

namespace zazudi::views {

// The ECG strip view: the whole recording on one strip, its beats selectable. The strip's current
// beat is what the other views follow.
class TFrameECG : public StudyFrame {
    Q_OBJECT

public:
    explicit TFrameECG(QWidget* parent = nullptr);
    ~TFrameECG() override;

    // Attaches the study's signal, beats, classification and start to the strip; null detaches
    // them (before the study is closed).
    void setStudy(study::TZazudiStudy* study) override;
    // The colours of the strip's beat types and grid; null keeps the built-in ones.
    void setColorGroup(const database::EcgColorData* group);

    components::TLinearEcgDisplay& ecgDisplay() const noexcept { return *display_; }
    // The strip's current beat as last reported; 0 until a beat has been selected.
    int selectedBeatId() const noexcept { return selectedBeatId_; }

    // When the id names a beat of the study: makes it the strip's current beat (reported by
    // selectBeat, before this returns, when it was not current already) and centres the strip on
    // it. An id that names no beat changes nothing.
    void showBeat(int beatId);

signals:
    // The strip has a new current beat (mouse, keys or showBeat).
    void selectBeat();
    // A double click on the strip: the user asks for the beat's class.
    void showBeatClass();
    // A new event was added to the study's event list from the strip, and the list saved.
    void newEvent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    components::TLinearEcgDisplay* display_;
    int selectedBeatId_ = 0;
};

} // namespace zazudi::views
