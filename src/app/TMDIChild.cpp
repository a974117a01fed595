/*
 * Shows one open study in a window made of a view area, an ECG strip and a data panel, and keeps
 * them in step with each other. The member layout_ decides what is visible, and applyLayout()
 * carries that state over to the widgets, so a change of layout_ takes effect on screen only after
 * that call. Selections made in a frame arrive as signals, and their handlers move the strip or
 * pass the beat to other frames. setStudy() hands the study to the frames; closeStudy() first
 * settles unsaved edits, then takes the study back from the frames before the analyses and the
 * study itself are released.
 */
#include "app/TMDIChild.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShortcut>
#include <QGridLayout>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <exception>
#include <optional>
#include <utility>

#include "app/InterfaceLanguage.h"
#include "app/StartDialog.h"
#include "analysis/AnalysisNames.h"
#include "app/StripPositions.h"
#include "components/Guarded.h"
#include "components/TLinearEcgDisplay.h"
#include "database/EcgColorData.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/Translator.h"
#include "platform/Prompts.h"
#include "platform/UserErrorText.h"
#include "platform/ZazudiError.h"
#include "report/TFormReportDataEditor.h"
#include "report/TFormReportOptions.h"
#include "report/TFrameReport.h"
#include "report/form/TFormReportProgress.h"
#include "study/TZazudiEvent.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiStudy.h"
#include "views/TFrameArrhythmia.h"
#include "views/TFrameAverage.h"
#include "views/TFrameClassification.h"
#include "views/TFrameCompressedECG.h"
#include "views/TFrameConclusionView.h"
#include "views/TFrameData.h"
#include "views/TFrameDataView.h"
#include "views/TFrameECG.h"
#include "views/TFrameEvents.h"
#include "views/TFrameGraphics.h"
#include "views/TFrameHRV.h"
#include "views/TFramePR.h"
#include "views/TFrameQT.h"
#include "views/TFrameTables.h"
#include "views/TFormCreateBeatSubclass.h"
#include "views/TFormEventEditor.h"
#include "views/ViewKit.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::app {
namespace {

namespace names = analysis::analysisNames;

// The analyses the window deletes when it closes, in this order, each with its log line.
constexpr std::array<std::pair<const char*, const char*>, 11> kAnalysisDeletions{{
    {names::heartRate, "BORRARfChildWin.delete analysis Heart Rate"},
    {names::pvc, "BORRARfChildWin.delete analysis PVC"},
    {names::psvc, "BORRARfChildWin.delete analysis PSVC"},
    {names::st, "BORRARfChildWin.delete analysis ST"},
    {names::bigeminy, "BORRARfChildWin.delete analysis Bigeminy"},
    {names::trigeminy, "BORRARfChildWin.delete analysis Trigeminy"},
    {names::pause, "BORRARfChildWin.delete analysis Pause"},
    {names::arrhythmia, "BORRARfChildWin.delete analysis Arrhytmia"},
    {names::pr, "BORRARfChildWin.delete analysis PR"},
    {names::hrv, "BORRARfChildWin.delete analysis HRV"},
    {names::qt, "BORRARfChildWin.delete analysis QT"},
}};

// The text goes in as an argument and not as the format, so a percent sign in it is printed as it
// stands.
void logLine(const char* text) {
    log::Traza::getInstance().print(log::modules::GUI, "%s", text);
}

// The log's form of a failure: its text, and what the error adds for the log.
std::string logTextOf(const std::exception& error) {
    // The text stays untranslated here, unlike in reasonOf(). An error "A" with detail "B" is
    // logged as "A (B)".
    std::string text = error.what();
    if (const auto* failure = dynamic_cast<const platform::ZazudiError*>(&error); failure && !failure->detail().empty())
        text += " (" + failure->detail() + ")";
    return text;
}

// The reason of a failure as the user reads it: a file's failure names the file, why, and what to
// do; another error its translated text, with what the error adds.
std::string reasonOf(const std::exception& error) {
    // Tested first and returned at once, so a file failure gets neither the plain translation nor
    // the detail in parentheses added below.
    if (dynamic_cast<const platform::FileError*>(&error)) return platform::userErrorText(error);
    std::string reason = platform::tr(error.what());
    if (const auto* failure = dynamic_cast<const platform::ZazudiError*>(&error); failure && !failure->detail().empty())
        reason += " (" + failure->detail() + ")";
    return reason;
}

constexpr int kSummaryWidth = 320;  // pixels

// createFrames() adds frames through this widget's layout(), so the layout must be set here. Zero
// margins let a frame fill the panel to its edges.
QWidget* bareWidget(QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return widget;
}

} // namespace

// The order of construction matters: the panels must exist before createFrames() puts frames in
// them, the frames before connectFrames() connects them, and both before applyLayout() shows or
// hides them.
TMDIChild::TMDIChild(database::TZazudiDatabase& database, std::shared_ptr<database::PhraseLibrary> phrases,
                     QWidget* parent)
    : QWidget(parent), database_(database), phrases_(std::move(phrases)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitterData_ = new QSplitter(Qt::Horizontal, this);
    splitterData_->setChildrenCollapsible(false);
    layout->addWidget(splitterData_);
    splitterECG_ = new QSplitter(Qt::Vertical, splitterData_);
    splitterECG_->setChildrenCollapsible(false);
    panelData_ = bareWidget(splitterData_);
    // The two are already children of the splitter; adding them again fixes their order, with the
    // view area and strip on the left and the data panel on the right.
    splitterData_->addWidget(splitterECG_);
    splitterData_->addWidget(panelData_);
    // Extra width goes to the left side when the window grows, while the data panel keeps its own.
    splitterData_->setStretchFactor(0, 1);
    splitterData_->setStretchFactor(1, 0);

    auto* viewArea = new QSplitter(Qt::Horizontal, splitterECG_);
    viewArea->setChildrenCollapsible(false);
    panelView_ = viewArea;
    viewFrames_ = new QWidget(viewArea);
    auto* stack = new QGridLayout(viewFrames_);
    stack->setContentsMargins(0, 0, 0, 0);
    panelECG_ = bareWidget(splitterECG_);
    splitterECG_->addWidget(panelView_);
    splitterECG_->addWidget(panelECG_);
    splitterECG_->setStretchFactor(0, 1);
    splitterECG_->setStretchFactor(1, 0);
    // Lets eventFilter() place the strip again whenever the splitter changes size, which includes
    // the moment it first gets its real height.
    splitterECG_->installEventFilter(this);

    createFrames();
    connectFrames();
    connectEditKeys();
    viewArea->addWidget(viewFrames_);
    viewArea->addWidget(frameDataView_);
    viewArea->setStretchFactor(0, 1);
    viewArea->setStretchFactor(1, 0);
    // The report-data summary is a narrow column beside the conclusion.
    viewArea->setSizes({3 * kSummaryWidth, kSummaryWidth});
    // The splitter adapts these figures to the width it really has, so they act as proportions:
    // four parts for the views and strip, one for the data panel.
    splitterData_->setSizes({4 * StudyWindowLayout::kDesignDataWidth, StudyWindowLayout::kDesignDataWidth});
    applyLayout();
}

TMDIChild::~TMDIChild() {
    // A window destroyed without its close (the program ends abnormally) still lets go of the
    // study before its frames go; the analyses go with their owner.
    if (study_) {
        // After a normal close study_ is already null and this is skipped, so frames are not told
        // twice.
        for (views::StudyFrame* frame : frames()) frame->setStudy(nullptr);
    }
}

void TMDIChild::createFrames() {
    // The views share one grid cell and lie on top of each other, so at most one may be visible.
    // They start hidden, and applyLayout() picks the one to show. The Qt parent owns each frame.
    const auto inViewFrames = [this](auto* frame) {
        frame->setVisible(false);
        static_cast<QGridLayout*>(viewFrames_->layout())->addWidget(frame, 0, 0);
        return frame;
    };
    frameECG_ = new views::TFrameECG(database_, panelECG_);
    panelECG_->layout()->addWidget(frameECG_);
    frameData_ = new views::TFrameData(panelData_);
    panelData_->layout()->addWidget(frameData_);
    frameCompressedECG_ = inViewFrames(new views::TFrameCompressedECG(viewFrames_));
    frameClassification_ = inViewFrames(new views::TFrameClassification(database_, viewFrames_));
    frameGraphics_ = inViewFrames(new views::TFrameGraphics(viewFrames_));
    frameReport_ = inViewFrames(new report::TFrameReport(database_, viewFrames_));
    frameReport_->setSystemLanguage(systemInterfaceLanguage(QLocale::system().language()));
    // The window is looked up when the command runs and not here, since this widget may be placed
    // inside a main window only after its construction. The dialog too is made through the factory
    // at that time, not together with the frame.
    frameReport_->setOptionsCommand([this](study::TZazudiStudy& study, double recordingStart) {
        QWidget& main = *window();
        return withStartDialog<report::TFormReportOptions>(
            main, [&] { return std::make_unique<report::TFormReportOptions>(&main, database_); },
            [&](report::TFormReportOptions& dialog) {
                dialog.setReportData(study.reportData, recordingStart);
                return dialog.execute();
            });
    });
    frameReport_->setProgressCommand([this](const report::TFrameReport::CountedBuild& build) {
        QWidget& main = *window();
        return withStartDialog<report::form::TFormReportProgress>(
            main, [&] { return std::make_unique<report::form::TFormReportProgress>(&main); }, build);
    });
    // The recording's start, which the options dialog takes, is not needed for editing the data
    // and is left unnamed.
    frameReport_->setEditCommand([this](study::TZazudiStudy& study, double) {
        QWidget& main = *window();
        return withStartDialog<report::TFormReportDataEditor>(
            main, [&] { return std::make_unique<report::TFormReportDataEditor>(&main, platform::dataFolder()); },
            [&](report::TFormReportDataEditor& dialog) {
                dialog.setReportData(study.reportData);
                return dialog.execute();
            });
    });
    frameEvents_ = inViewFrames(new views::TFrameEvents(viewFrames_));
    frameTables_ = inViewFrames(new views::TFrameTables(viewFrames_));
    frameDataView_ = new views::TFrameDataView(panelView_);
    frameConclusion_ = inViewFrames(new views::TFrameConclusionView(database_, phrases_, viewFrames_));
    frameArrhythmia_ = inViewFrames(new views::TFrameArrhythmia(viewFrames_));
    frameAverage_ = inViewFrames(new views::TFrameAverage(database_, viewFrames_));
    frameHRV_ = inViewFrames(new views::TFrameHRV(viewFrames_));
    frameQT_ = inViewFrames(new views::TFrameQT(viewFrames_));
    framePR_ = inViewFrames(new views::TFramePR(viewFrames_));
}

// Every frame event reaches its handler guarded: a failure is logged and shown, and the window
// goes on.
void TMDIChild::connectFrames() {
    // Giving this window as the connection's context ends the connections when it is destroyed, so
    // no handler can run on a dead window.
    const auto follow = [this](auto* frame, auto event, void (TMDIChild::*handler)()) {
        connect(frame, event, this, components::guardedSlot([this, handler] { (this->*handler)(); }));
    };
    follow(frameECG_, &views::TFrameECG::selectBeat, &TMDIChild::ecgBeatSelected);
    follow(frameECG_, &views::TFrameECG::newEvent, &TMDIChild::ecgEventSaved);
    follow(frameCompressedECG_, &views::TFrameCompressedECG::selectBeat, &TMDIChild::compressedEcgBeatSelected);
    follow(frameClassification_, &views::TFrameClassification::selectBeat, &TMDIChild::classificationBeatSelected);
    follow(frameEvents_, &views::TFrameEvents::selectEvent, &TMDIChild::eventSelected);
    follow(frameGraphics_, &views::TFrameGraphics::selectTime, &TMDIChild::graphicsTimeSelected);
    follow(frameTables_, &views::TFrameTables::selectTime, &TMDIChild::tablesTimeSelected);
    follow(frameArrhythmia_, &views::TFrameArrhythmia::selectEvent, &TMDIChild::arrhythmiaEventSelected);
    follow(frameECG_, &views::TFrameECG::showBeatClass, &TMDIChild::ecgShowBeatClass);
    follow(frameHRV_, &views::TFrameHRV::selectTime, &TMDIChild::hrvTimeSelected);
    follow(frameQT_, &views::TFrameQT::selectTime, &TMDIChild::qtTimeSelected);
    follow(framePR_, &views::TFramePR::selectTime, &TMDIChild::prTimeSelected);
    follow(&frameConclusion_->dataButton(), &QToolButton::clicked, &TMDIChild::conclusionDataClick);
    follow(splitterECG_, &QSplitter::splitterMoved, &TMDIChild::splitterECGMoved);
    // Both frames share one editor through this function. eventEditor() builds it when an event is
    // first edited, so setting the function costs nothing at start.
    const auto editor = [this](views::EventEditorFields& fields) { return eventEditor().edit(fields); };
    frameEvents_->setEventEditor(editor);
    frameECG_->setEventEditor(editor);
    // Owned twice, by the unique_ptr and by the Qt parent. This works because members are
    // destroyed before the QWidget base deletes its children, and a deleted dialog removes itself
    // from its parent.
    subclassDialog_ = std::make_unique<views::TFormCreateBeatSubclass>(this);
    frameClassification_->setSubclassDialog(subclassDialog_.get());
}

// The remembered descriptions live in the data folder; without one the editor remembers none.
views::TFormEventEditor& TMDIChild::eventEditor() {
    // Built at first use and then kept, so a data folder that could not be found at that moment is
    // not looked for again while the window lives.
    if (!eventEditor_) {
        std::filesystem::path folder;
        try {
            folder = platform::dataFolder();
        } catch (const std::exception& error) {
            log::Traza::getInstance().print(log::modules::GUI, "Eventos.Sin carpeta de datos: %s", error.what());
        }
        eventEditor_ = std::make_unique<views::TFormEventEditor>(folder, this);
    }
    return *eventEditor_;
}

// Ctrl+D and Ctrl+R have one shortcut each for the whole window: Qt fires neither of two shortcuts
// of one key that are both in scope, so the frames do not register their own but are asked here.
void TMDIChild::connectEditKeys() {
    const auto bind = [this](const char* key, views::StudyFrame::EditKey editKey) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key)), this);
        // Limits the keys to focus inside this window, so that with several studies open the
        // shortcut acts on the one being worked in.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, components::guardedSlot([this, editKey] { dispatchEditKey(editKey); }));
    };
    bind("Ctrl+D", views::StudyFrame::EditKey::DeleteBeat);
    bind("Ctrl+R", views::StudyFrame::EditKey::RestoreBeat);
}

void TMDIChild::dispatchEditKey(views::StudyFrame::EditKey key) {
    if (!study_) return;
    // Climbs from the focused widget to the nearest study frame and offers it the key. If that
    // frame declines, the climb stops there and the ECG strip handles the key, as it does when the
    // focus is outside any study frame.
    for (QWidget* widget = QApplication::focusWidget(); widget && widget != this; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<views::StudyFrame*>(widget)) {
            if (frame->editKey(key)) return;
            break;
        }
    }
    if (key == views::StudyFrame::EditKey::DeleteBeat) {
        frameECG_->deleteSelectedBeats();
    } else {
        frameECG_->restoreSelectedBeats();
    }
}

// The one list used to hand out colours and the study and to take the study back. A new frame must
// be added here, or it would keep pointing to a study already closed.
std::array<views::StudyFrame*, 15> TMDIChild::frames() const {
    return {frameECG_,          frameData_,     frameCompressedECG_, frameGraphics_,   frameClassification_,
            frameEvents_,       frameTables_,   frameDataView_,      frameConclusion_, frameReport_,
            frameArrhythmia_,   frameAverage_,  framePR_,            frameHRV_,        frameQT_};
}

// The window takes over the analyses but only points to the study, which must stay alive until
// closeStudy() gives it to the database.
void TMDIChild::setStudy(study::TZazudiStudy& study, std::unique_ptr<workflow::StudyAnalyses> analyses) {
    study_ = &study;
    analyses_ = std::move(analyses);
    // Colours go out before the study, so a frame already has them when it receives its data.
    // Without a selected set the frames keep the colours they have.
    if (const std::optional<database::EcgColorData> colours = views::selectedColours(database_)) {
        for (views::StudyFrame* frame : frames()) frame->setColours(*colours);
    }
    for (views::StudyFrame* frame : frames()) frame->setStudy(&study);
    layout_.studySet();
    applyLayout();
}

// Reads layout_ and changes only widgets, so it can be called again at any time. The ECG, data and
// data-view frames are missing from the table because they have visibility flags of their own and
// can be seen beside a view.
void TMDIChild::applyLayout() {
    const std::pair<views::StudyFrame*, View> viewFrames[] = {
        {frameReport_, View::Report},         {frameCompressedECG_, View::CompressedEcg},
        {frameClassification_, View::Classification}, {frameGraphics_, View::Graphics},
        {frameEvents_, View::Events},         {frameTables_, View::Tables},
        {frameConclusion_, View::Conclusion}, {frameArrhythmia_, View::Arrhythmia},
        {frameAverage_, View::Average},       {frameHRV_, View::HRV},
        {frameQT_, View::QT},         {framePR_, View::PR},
    };
    // Hidden ones first, so that the area never holds two frames at once.
    for (const auto& [frame, key] : viewFrames) {
        if (layout_.shownFrame() != key) frame->setVisible(false);
    }
    for (const auto& [frame, key] : viewFrames) {
        if (layout_.shownFrame() == key) frame->setVisible(true);
    }
    frameDataView_->setVisible(layout_.dataViewVisible());
    // setChecked() does not emit clicked, so bringing the button in line with the layout does not
    // call conclusionDataClick() again.
    frameConclusion_->dataButton().setChecked(layout_.dataButtonDown());
    panelView_->setVisible(layout_.viewAreaVisible());
    panelECG_->setVisible(layout_.ecgVisible());
    panelData_->setVisible(layout_.dataVisible());
    // Comes last because it needs the visibility just set: a hidden pane takes no room in the
    // splitter.
    placeEcgPanel();
}

// Does nothing unless the strip sits at the bottom with the view area visible above it; otherwise
// there is no height to divide between the two.
void TMDIChild::placeEcgPanel() {
    if (layout_.ecgPlacement() != StudyWindowLayout::EcgPlacement::Bottom || !layout_.viewAreaVisible() ||
        !layout_.ecgVisible())
        return;
    const int available = splitterECG_->height() - splitterECG_->handleWidth();
    // The strip gets its remembered height, but only as far as the view area keeps its minimum.
    // With 800 pixels available, 300 remembered and a minimum of 200, the strip gets 300 and the
    // views 500. With 400 available it gets 200, and with 150 the inner max turns -50 into 0.
    const int ecg = std::min(layout_.ecgPanelHeight(), std::max(available - panelView_->minimumSizeHint().height(), 0));
    // setSizes() does not emit splitterMoved, so a height squeezed by a small window does not
    // replace the remembered one, and the strip grows back when there is room.
    splitterECG_->setSizes({std::max(available - ecg, 0), ecg});
}

bool TMDIChild::eventFilter(QObject* watched, QEvent* event) {
    // The splitter already has its new height when this event arrives. The event is only observed
    // and still goes on to the splitter.
    if (watched == splitterECG_ && event->type() == QEvent::Resize) placeEcgPanel();
    return QWidget::eventFilter(watched, event);
}

void TMDIChild::showView(std::string_view key) {
    if (key == "report") {
        logLine("BORRARfChildWin.Oculta frame conclusiones");
        logLine("BORRARfChildWin.Oculta frame ECG");
        logLine("BORRARfChildWin.Oculta frame data");
        logLine("BORRARfChildWin.Muestra frame reporte");
    }
    // The layout changes first and returns what else is due. Those effects run after
    // applyLayout(), when the requested frame is already on screen.
    const StudyWindowLayout::ShowEffects effects = layout_.showView(key);
    applyLayout();
    runShowEffects(effects);
}

void TMDIChild::runShowEffects(const StudyWindowLayout::ShowEffects& effects) {
    if (effects.buildReport) {
        // The report needs the strip's current settings and its list of headings before
        // updateView() builds the preview, so these steps cannot change places.
        frameReport_->setEcgSettings(frameECG_->settings());
        logLine("BORRARfChildWin.Completa combo con encabezado");
        frameReport_->updateHeadings();
        logLine("BORRARfChildWin.Muestra el informe");
        frameReport_->updateView();
    }
    // A hidden average view is not told about beat selections, so it catches up with the strip's
    // selected beat here.
    if (effects.rebuildAverage) frameAverage_->setBeat(frameECG_->selectedBeatId());
    if (effects.focusConclusion) {
        frameConclusion_->setFocus();
        frameDataView_->updateView();
    }
}

void TMDIChild::hideView(std::string_view key) {
    layout_.hideView(key);
    applyLayout();
}

bool TMDIChild::isViewVisible(std::string_view key) const {
    return layout_.isViewVisible(key);
}

std::string TMDIChild::currentView() const {
    const std::optional<View> view = layout_.currentView();
    // No current view is reported as an empty string.
    return view ? std::string(viewKey(*view)) : std::string();
}

// A key that matches none of these commands is ignored without a message.
void TMDIChild::executeCommand(std::string_view key) {
    if (key == "saveReport") {
        frameReport_->saveReport();
    } else if (key == "printReport") {
        frameReport_->printReport();
    } else if (key == "updateEvents") {
        frameEvents_->updateEvents();
    }
}

// Returns true when the window may go, also when no study is set, so a repeated close does no
// harm. Up to the flush, a false return leaves the study and its analyses in place and the window
// usable.
bool TMDIChild::closeStudy() {
    if (!study_) return true;
    log::Traza& trace = log::Traza::getInstance();
    // Hourly values typed in the tables' edit grid are kept as leaving the grid keeps them; the user
    // may rather go back to a value that cannot be kept, and the window then stays open.
    if (!frameTables_->closeEdit()) return false;
    // The conclusion is the view's to save: changed text is asked about before anything else goes,
    // and text the study cannot keep holds the window open for the user to shorten it.
    if (!frameConclusion_->FrameExit()) return false;
    // The edits are written while everything is still in place: a study that cannot be written
    // stays open, whole, so that the user can free room and close again.
    try {
        database_.flushStudy(*study_);
    } catch (const std::exception& error) {
        trace.print(log::modules::GUI, "No se pudo guardar el estudio %d al cerrarlo: %s", study_->studyID,
                    logTextOf(error).c_str());
        platform::prompts().showError(
            platform::tr("No se pudieron guardar los cambios del estudio. La ventana sigue abierta: libere espacio en el disco y ciérrela de nuevo.") +
            "\n" + reasonOf(error));
        return false;
    }
    // From here on the close goes to its end: the analyses are deleted, so the window cannot go on
    // showing the study. A failure is noted and reported once everything is done.
    std::string failure;
    // Runs one step and lets the next go ahead even if it throws a standard exception. Every such
    // failure is logged, but only the first is kept for the user, as later ones often follow from
    // it.
    const auto attempt = [&failure, &trace](const auto& step) {
        try {
            step();
        } catch (const std::exception& error) {
            trace.print(log::modules::GUI, "Error al cerrar el estudio: %s", logTextOf(error).c_str());
            if (failure.empty()) failure = reasonOf(error);
        }
    };
    // The frames let go first, so none of them still holds the study while the analyses and then
    // the study are released. A frame that fails does not keep the others from letting go.
    for (views::StudyFrame* frame : frames()) attempt([frame] { frame->setStudy(nullptr); });
    for (const auto& [name, line] : kAnalysisDeletions) {
        // The line is logged only when deleteAnalysis() returns true, so the log names just those
        // deletions.
        if (analyses_ && analyses_->deleteAnalysis(name)) logLine(line);
    }
    // Analyses outside the list above go here with their owner, still before the study is closed.
    analyses_.reset();
    // study_ becomes null before the database closes the study, so a handler or shortcut that runs
    // meanwhile finds no study. The local pointer serves only for the log and for closeStudy(),
    // and is not used after that.
    study::TZazudiStudy* closing = std::exchange(study_, nullptr);
    trace.print(log::modules::GUI, "Estudio cerrado Id: %d", closing->studyID);
    attempt([this, closing] { database_.closeStudy(closing); });
    logLine("BORRARfChildWin.Guarda las conclusiones del estudio");
    attempt([this] { frameConclusion_->savePhrases(); });
    logLine("BORRARfChildWin.Action = caFree");
    // Sent before the error message below, and also when a step failed, because the study is gone
    // from this window either way.
    emit studyClosed();
    if (!failure.empty())
        platform::prompts().showError(platform::tr("El estudio se cerró con errores.") + "\n" + failure);
    return true;
}

void TMDIChild::closeEvent(QCloseEvent* event) {
    // Stays false if closeStudy() throws, since guarded() keeps the exception from leaving this
    // handler; the event is then ignored and the window remains open.
    bool closed = false;
    components::guarded([this, &closed] { closed = closeStudy(); });
    if (closed) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TMDIChild::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    components::guarded([this, delta] {
        if (layout_.wheelScrollsReport()) frameReport_->scrollPreview(delta);
    });
    // Ignored even after the preview has scrolled, so Qt also offers the wheel movement to the
    // parent widget.
    event->ignore();
}

// Turns a date and time from a view into the strip's seconds, measured from the start of the
// signal. The graphics, tables, HRV, QT and PR handlers need it; event times are handed to the
// strip unconverted.
double TMDIChild::stripPositionOf(double dateTime) const {
    return stripSecondsOf(dateTime, frameECG_->ecgDisplay().state().signalStart);
}

// The strip is positioned by its left edge, so the start has to be worked out from the time span
// visible now; the same point gives another start after a change of zoom.
void TMDIChild::centreStripOn(double seconds) {
    components::LinearEcgControl& strip = frameECG_->ecgDisplay().control();
    strip.setStartTime(startCentredOn(seconds, strip.state().visibleTime));
}

void TMDIChild::startStripAt(double seconds) {
    frameECG_->ecgDisplay().control().setStartTime(seconds);
}

void TMDIChild::ecgBeatSelected() {
    frameData_->setBeat(frameECG_->selectedBeatId());
    // Skipped while the average view is hidden; runShowEffects() hands it the beat when it is next
    // shown.
    if (isViewVisible("average")) frameAverage_->setBeat(frameECG_->selectedBeatId());
}

void TMDIChild::ecgEventSaved() {
    frameEvents_->updateEvents();
}

void TMDIChild::ecgShowBeatClass() {
    // The view is opened before the beat is shown in it. showView() emits nothing itself, so
    // viewsChanged is sent here to report a change that began inside the window.
    showView("classification");
    frameClassification_->showBeat(frameECG_->selectedBeatId());
    emit viewsChanged();
}

void TMDIChild::compressedEcgBeatSelected() {
    frameECG_->showBeat(frameCompressedECG_->selectedBeatId());
}

void TMDIChild::classificationBeatSelected() {
    frameECG_->showBeat(frameClassification_->selectedBeatId());
}

// The row's index is looked up in the study's list as it is now: a row left over from an event
// deleted since the list was filled names no event and moves nothing.
void TMDIChild::eventSelected() {
    // Without a study or an event list the pointer stays null, and the handler ends in the same
    // logged return as for an unknown row.
    study::TZazudiEventList* events = study_ ? study_->eventList : nullptr;
    const int row = frameEvents_->selectedEvent();
    const study::TZazudiEvent* event = events ? events->getEvent(row) : nullptr;
    if (!event) {
        log::Traza::getInstance().print(log::modules::GUI, "Fila %d de eventos sin evento", row);
        return;
    }
    // The middle of the event goes to the middle of the strip and its whole length is highlighted:
    // an event at 100 s lasting 4 s centres on 102 and marks 100 to 104.
    centreStripOn(event->time + 0.5 * event->duration);
    frameECG_->ecgDisplay().control().setHighlight(event->time, event->time + event->duration);
}

void TMDIChild::graphicsTimeSelected() {
    // A point picked in the graphics is centred, with signal visible on both sides, whereas times
    // from the tables, HRV, QT and PR views are put at the strip's left edge.
    centreStripOn(stripPositionOf(frameGraphics_->selectedTime()));
}

void TMDIChild::tablesTimeSelected() {
    startStripAt(stripPositionOf(frameTables_->selectedTime()));
}

void TMDIChild::arrhythmiaEventSelected() {
    const double start = frameArrhythmia_->eventStart();
    const double end = frameArrhythmia_->eventEnd();
    // Start and end are already strip seconds: an arrhythmia from 60 to 70 centres on 65 and is
    // highlighted over its full length.
    centreStripOn(0.5 * (start + end));
    frameECG_->ecgDisplay().control().setHighlight(start, end);
}

void TMDIChild::hrvTimeSelected() {
    startStripAt(stripPositionOf(frameHRV_->selectedTime()));
}

void TMDIChild::qtTimeSelected() {
    startStripAt(stripPositionOf(frameQT_->selectedTime()));
}

void TMDIChild::prTimeSelected() {
    startStripAt(stripPositionOf(framePR_->selectedTime()));
}

void TMDIChild::conclusionDataClick() {
    // Qt toggles a checkable button before it emits clicked, so isChecked() already gives the
    // state the user asked for.
    layout_.dataButtonClicked(frameConclusion_->dataButton().isChecked());
    applyLayout();
    frameDataView_->updateView();
}

void TMDIChild::splitterECGMoved() {
    // Runs for drags of the handle, so the height the user chose becomes the one placeEcgPanel()
    // restores after a resize or a change of view.
    layout_.ecgSplitterMoved(panelECG_->height());
}

} // namespace zazudi::app
