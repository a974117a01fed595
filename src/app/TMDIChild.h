#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "app/StudyWindowLayout.h"
#include "views/StudyFrame.h"

class QSplitter;
class QCloseEvent;
class QWheelEvent;

namespace zazudi::database {
class PhraseLibrary;
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}
namespace zazudi::workflow {
class StudyAnalyses;
}
namespace zazudi::views {
class TFrameArrhythmia;
class TFrameAverage;
class TFrameClassification;
class TFrameCompressedECG;
class TFrameConclusionView;
class TFrameData;
class TFrameDataView;
class TFrameECG;
class TFrameEvents;
class TFrameGraphics;
class TFrameHRV;
class TFramePR;
class TFrameQT;
class TFrameTables;
class TFormCreateBeatSubclass;
class TFormEventEditor;
} // namespace zazudi::views
namespace zazudi::report {
class TFrameReport;
}

namespace zazudi::app {

// The study window (unit fChildWin): one open study under review, in three areas held by nested
// splitters: the ECG strip along the bottom, the beat data pane at the right, and the view area
// above the strip, which shows one of twelve views at a time. It shows and hides views by their
// key, carries a selection made in one view to those that follow it (above all the ECG strip) and
// ends the study when it closes.
//
// The main window makes one per opened study: construct, put it in a subwindow, set the caption,
// maximise, then setStudy. Every operation after that runs on the GUI thread and needs the study.
class TMDIChild : public QWidget {
    Q_OBJECT

public:
    // The database must outlive the window: the close hands the study back to it. The phrase library
    // is the one the workstation's windows share; the conclusions view edits it and the close writes it.
    TMDIChild(database::TZazudiDatabase& database, std::shared_ptr<database::PhraseLibrary> phrases,
              QWidget* parent = nullptr);
    ~TMDIChild() override;

    // Once, right after construction: the study to show (the database keeps owning it) and its
    // analyses, which the window owns from now on and deletes when it closes (null: none). Every
    // frame gets the study; the ECG strip then fills the window beside the beat data pane.
    void setStudy(study::TZazudiStudy& study, std::unique_ptr<workflow::StudyAnalyses> analyses);
    // Null before setStudy and once the window has ended the study.
    study::TZazudiStudy* study() const noexcept { return study_; }
    workflow::StudyAnalyses* analyses() const noexcept { return analyses_.get(); }

    // View keys: "ecg", "data", and the twelve views of the view area ("compressedEcg",
    // "classification", "graphics", "events", "tables", "conclusion", "arrhythmia", "average",
    // "hrv", "qt", "pr", "report"), compared exactly. Showing a view of the view area hides the one
    // shown before; "report" also hides the strip and the beat data pane and builds the report. A
    // text that names no view: showView opens the view area empty, the others do nothing.
    void showView(std::string_view key);
    // Hiding a view of the view area closes the whole area; the strip fills the window.
    void hideView(std::string_view key);
    bool isViewVisible(std::string_view key) const;
    // The key of the view the view area shows; empty while the area is closed or shows none.
    std::string currentView() const;
    // "saveReport", "printReport" (the report must have been shown) or "updateEvents"; any other
    // text does nothing.
    void executeCommand(std::string_view key);

    // Ends the study, as the close box, the main window's close command and its own closing do
    // (all through close()): a conclusion changed in its view is saved or dropped first, as the user
    // answers the view's question; then writes the study's edits; when that fails the user is told and
    // the window stays open with its study and analyses (false). Otherwise the frames let go of the
    // study, the analyses are deleted, the database closes the study and the phrase library is
    // saved; a failure there is reported and the close still completes (true). True, doing
    // nothing, for a window without study.
    bool closeStudy();

    // The layout as it stands, for the main window's check marks and for tests.
    const StudyWindowLayout& layout() const noexcept { return layout_; }

    views::TFrameECG& frameECG() const noexcept { return *frameECG_; }
    views::TFrameCompressedECG& frameCompressedECG() const noexcept { return *frameCompressedECG_; }
    views::TFrameClassification& frameClassification() const noexcept { return *frameClassification_; }
    views::TFrameGraphics& frameGraphics() const noexcept { return *frameGraphics_; }
    views::TFrameEvents& frameEvents() const noexcept { return *frameEvents_; }
    views::TFrameTables& frameTables() const noexcept { return *frameTables_; }
    report::TFrameReport& frameReport() const noexcept { return *frameReport_; }
    views::TFrameData& frameData() const noexcept { return *frameData_; }
    views::TFrameDataView& frameDataView() const noexcept { return *frameDataView_; }
    views::TFrameConclusionView& frameConclusion() const noexcept { return *frameConclusion_; }
    views::TFrameArrhythmia& frameArrhythmia() const noexcept { return *frameArrhythmia_; }
    views::TFrameAverage& frameAverage() const noexcept { return *frameAverage_; }
    views::TFrameHRV& frameHRV() const noexcept { return *frameHRV_; }
    views::TFrameQT& frameQT() const noexcept { return *frameQT_; }
    views::TFramePR& framePR() const noexcept { return *framePR_; }

signals:
    // The window showed or hid a view by itself (a double click on a beat shows the morphologies):
    // the main window refreshes its actions.
    void viewsChanged();
    // The study has been ended; the window is about to go.
    void studyClosed();

public slots:
    // The frames' events. Each reads the value from the frame that fired it; none lets an
    // exception out.
    void ecgBeatSelected();
    void ecgEventSaved();
    void ecgShowBeatClass();
    void compressedEcgBeatSelected();
    void classificationBeatSelected();
    void eventSelected();
    void graphicsTimeSelected();
    void tablesTimeSelected();
    void arrhythmiaEventSelected();
    void hrvTimeSelected();
    void qtTimeSelected();
    void prTimeSelected();
    // The conclusion editor's "Datos" button, after the click flipped it.
    void conclusionDataClick();
    // The strip's splitter was dragged: its height is kept for the views shown later.
    void splitterECGMoved();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Scrolls the report preview while the report is shown without the strip.
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createFrames();
    void connectFrames();
    void connectEditKeys();
    // The key goes to the frame that has the focus; when it does not take it, to the ECG strip's
    // command, which acts on the strip's selection.
    void dispatchEditKey(views::StudyFrame::EditKey key);
    // The one event editor of the window's views, made on first use.
    views::TFormEventEditor& eventEditor();
    // Every frame, in the order they are handed the study.
    std::array<views::StudyFrame*, 15> frames() const;
    void applyLayout();
    // The strip at the remembered height below the view area, while both show.
    void placeEcgPanel();
    void runShowEffects(const StudyWindowLayout::ShowEffects& effects);
    // The strip positioned by a time in seconds from the recording's start.
    void centreStripOn(double seconds);
    void startStripAt(double seconds);
    double stripPositionOf(double dateTime) const;

    database::TZazudiDatabase& database_;
    std::shared_ptr<database::PhraseLibrary> phrases_;
    study::TZazudiStudy* study_ = nullptr;
    std::unique_ptr<workflow::StudyAnalyses> analyses_;
    StudyWindowLayout layout_;

    QSplitter* splitterData_ = nullptr;  // the beat data pane at the right of the rest
    QSplitter* splitterECG_ = nullptr;   // the strip below the view area
    QWidget* panelView_ = nullptr;
    QWidget* panelECG_ = nullptr;
    QWidget* panelData_ = nullptr;
    QWidget* viewFrames_ = nullptr;      // the twelve switchable frames, one shown at a time

    views::TFrameECG* frameECG_ = nullptr;
    views::TFrameCompressedECG* frameCompressedECG_ = nullptr;
    views::TFrameClassification* frameClassification_ = nullptr;
    views::TFrameGraphics* frameGraphics_ = nullptr;
    views::TFrameEvents* frameEvents_ = nullptr;
    views::TFrameTables* frameTables_ = nullptr;
    report::TFrameReport* frameReport_ = nullptr;
    views::TFrameData* frameData_ = nullptr;
    views::TFrameDataView* frameDataView_ = nullptr;
    views::TFrameConclusionView* frameConclusion_ = nullptr;
    views::TFrameArrhythmia* frameArrhythmia_ = nullptr;
    views::TFrameAverage* frameAverage_ = nullptr;
    views::TFrameHRV* frameHRV_ = nullptr;
    views::TFrameQT* frameQT_ = nullptr;
    views::TFramePR* framePR_ = nullptr;
    std::unique_ptr<views::TFormEventEditor> eventEditor_;
    // The subtype dialog of the morphology view, made with it.
    std::unique_ptr<views::TFormCreateBeatSubclass> subclassDialog_;
};

} // namespace zazudi::app
