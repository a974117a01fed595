#pragma once

#include <array>
#include <memory>

#include "views/BeatPickingFrame.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zazudi::signal {
class TPacemakerFinder;
}
namespace zazudi::workflow {
class WholeRecording;
}
namespace zazudi::components {
class TCompressedEcgDisplay;
}

namespace zazudi::views {

// The compressed ECG view: pages of several lines of ECG, a fixed number of seconds each, with the
// beats coloured by type; a beat picked on the page is shown on the ECG strip. The tool bar shows
// or hides channels 1 to 3, jumps to a clock time (as the strip does), and sets the lines per
// page, the seconds per line and the amplitude factor. The page's settings live in the display
// only.
class TFrameCompressedECG : public BeatPickingFrame {
    Q_OBJECT

public:
    explicit TFrameCompressedECG(QWidget* parent = nullptr);
    ~TFrameCompressedECG() override;

    // Hands the study's signal, beats, classes, pacemaker marks and start to the page; null takes
    // them back (before the study is closed).
    void setStudy(study::TZazudiStudy* study) override;
    void setColours(const database::EcgColorData& group) override;

    components::TCompressedEcgDisplay& ecgDisplay() const noexcept { return *ecgDisplay_; }
    QLineEdit& edJumpToTime() const noexcept { return *edJumpToTime_; }
    QComboBox& cbLines() const noexcept { return *cbLines_; }
    QComboBox& cbSecsLine() const noexcept { return *cbSecsLine_; }
    QComboBox& cbHeightFactor() const noexcept { return *cbHeightFactor_; }
    QAction& actionChannel(int channel) const { return *actionChannels_.at(static_cast<std::size_t>(channel)); }

    // The "->" button: the page's first line at the clock time typed, or a day on from where it is
    // when the time was not edited since the last jump and the recording reaches that far. A text
    // that is no clock time is reported and the page stays.
    void jumpToTime();

private:
    void applyHeightFactor(const QString& text);
    void updateChannelActions();

    components::TCompressedEcgDisplay* ecgDisplay_;
    std::unique_ptr<workflow::WholeRecording> recording_;
    std::unique_ptr<signal::TPacemakerFinder> pacemakerFinder_;
    std::array<QAction*, 3> actionChannels_{};
    QLineEdit* edJumpToTime_;
    QPushButton* btJumpToTime_;
    QComboBox* cbLines_;
    QComboBox* cbSecsLine_;
    QComboBox* cbHeightFactor_;
};

} // namespace zazudi::views
