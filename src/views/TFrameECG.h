#pragma once

#include <array>
#include <functional>
#include <memory>

#include "views/EcgStripSettings.h"
#include "views/StudyFrame.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace zazudi::database {
class TECGFilter;
class TZazudiDatabase;
} // namespace zazudi::database
namespace zazudi::signal {
class TPacemakerFinder;
}
namespace zazudi::workflow {
class WholeRecording;
}
namespace zazudi::components {
class TLinearEcgDisplay;
}

namespace zazudi::views {

class EcgStripCommands;
class TFrameECG;
struct EventEditorFields;

// Redraws the strip after every edit of the study, whichever view made it.
class TFrameECGZazudiStudyObserver : public FrameStudyObserver {
public:
    explicit TFrameECGZazudiStudyObserver(TFrameECG* frame) : frame_(frame) {}
    void studyChanged(study::TZazudiStudy& study) override;

private:
    TFrameECG* frame_;
};

// The ECG strip view: the whole recording on one strip on paper grid, with its tool bar (channels,
// jump to a clock time, amplitude and paper speed, annotations, filtered ECG, reference pulse, saving
// the stretch shown as an event) and the beat edits of its popup menu. The strip's current beat is
// what the other views follow.
class TFrameECG : public StudyFrame {
    Q_OBJECT

public:
    // Shows the event editor with the fields filled in; true, the fields changed, on OK.
    using EventEditor = std::function<bool(EventEditorFields&)>;

    // The database gives the display filter its settings when a study is set; it must outlive the
    // frame.
    explicit TFrameECG(database::TZazudiDatabase& database, QWidget* parent = nullptr);
    ~TFrameECG() override;

    // Attaches the study's signal, beats, classification and start to the strip and builds the
    // display filter and pacemaker finder; null detaches them (before the study is closed).
    void setStudy(study::TZazudiStudy* study) override;
    void setColours(const database::EcgColorData& group) override;
    // With the focus on the strip the popup menu's items take the keys, as the menu last enabled
    // them; elsewhere in the frame the study window's fall-back runs.
    bool editKey(EditKey key) override;
    // The "Guardar evento..." button shows this editor; without one the button is disabled.
    void setEventEditor(EventEditor editor);

    components::TLinearEcgDisplay& ecgDisplay() const noexcept { return *display_; }
    // The strip's current beat, copied just before selectBeat or showBeatClass; -1 for none.
    int selectedBeatId() const noexcept { return selectedBeatId_; }
    // The amplitude and filtered-ECG choices, for the report.
    const EcgStripSettings& settings() const noexcept { return settings_; }

    // When the id names a beat of the study: makes it the strip's only selected beat (reported by
    // selectBeat, before this returns, when it was not current already) and centres the strip on
    // its fiducial point on the first channel. An id that names no beat changes nothing.
    void showBeat(int beatId);

    // The commands of the strip's beats, also reached from the study window's Ctrl+D and Ctrl+R.
    void deleteSelectedBeats();
    void restoreSelectedBeats();
    // The jump button: moves the strip to the clock time typed (or one day on), or says the time
    // is not valid and keeps the strip where it is.
    void jumpToTime();
    // The "Guardar evento..." button.
    void saveEvent();

    QLineEdit& jumpEdit() const noexcept { return *edJumpToTime_; }
    QComboBox& scaleBox() const noexcept { return *cbScale_; }
    QComboBox& timeScaleBox() const noexcept { return *cbTimeScale_; }
    QToolButton& filteredButton() const noexcept { return *sbFilteredECG_; }
    QPushButton& saveEventButton() const noexcept { return *btSaveEvent_; }
    QMenu& popupMenu() const noexcept { return *PopupMenu1_; }
    QMenu& reclassifyBeatMenu() const noexcept { return *miReclassifyBeat_; }
    QMenu& reclassifyClassMenu() const noexcept { return *miReclassifyClass_; }
    QAction& deleteItem() const noexcept { return *miDelete_; }
    QAction& restoreItem() const noexcept { return *miUndelete_; }
    QAction& deleteRRAction() const noexcept { return *ActionDeleteRR_; }
    QAction& restoreRRAction() const noexcept { return *ActionRestoreRR_; }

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
    QWidget* buildToolBar();
    void buildMenu();
    // The popup's enabling, captions and reclassify items, each time it opens.
    void popupMenuShowing();
    void fillReclassifyMenus();
    void updateActions();
    void toggleChannel(int channel);
    void scaleChanged();
    void timeScaleChanged();
    void showFilteredEcg(bool filtered);
    EcgStripCommands commands() const;

    database::TZazudiDatabase& database_;
    components::TLinearEcgDisplay* display_;
    // What the strip shows, unfiltered and under the filter; declared before the filter that reads it.
    std::unique_ptr<workflow::WholeRecording> recording_;
    std::unique_ptr<database::TECGFilter> displayFilter_;
    std::unique_ptr<signal::TPacemakerFinder> pacemakerFinder_;
    EventEditor editor_;
    EcgStripSettings settings_;
    int selectedBeatId_ = -1;

    std::array<QAction*, 3> ActionChannel_{};
    std::array<QToolButton*, 3> sbChannel_{};
    QLineEdit* edJumpToTime_ = nullptr;
    QPushButton* btJumpToTime_ = nullptr;
    QComboBox* cbScale_ = nullptr;
    QComboBox* cbTimeScale_ = nullptr;
    QToolButton* sbAnnotations_ = nullptr;
    QToolButton* sbFilteredECG_ = nullptr;
    QToolButton* sbCalibrator_ = nullptr;
    QPushButton* btSaveEvent_ = nullptr;
    QAction* ActionDeleteBeat_ = nullptr;
    QAction* ActionUndeleteBeat_ = nullptr;
    QAction* ActionDeleteRR_ = nullptr;
    QAction* ActionRestoreRR_ = nullptr;
    QMenu* PopupMenu1_ = nullptr;
    QMenu* miReclassifyClass_ = nullptr;
    QMenu* miReclassifyBeat_ = nullptr;
    QAction* miDelete_ = nullptr;
    QAction* miUndelete_ = nullptr;
};

} // namespace zazudi::views
