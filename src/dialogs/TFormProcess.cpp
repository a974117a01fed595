/*
 * Runs a modal dialog that takes the classification limits and time range for a study, drives the
 * processing run over it and follows its progress. showEvent loads the form and the strip from the
 * study, and btStartClick validates, runs and closes. The run works inside the click handler and
 * calls back into the dialog, which lets queued events through at progress reports; that is how a
 * cancel, a close or a move to the tray reaches a running dialog. isBusy() and background_ guard
 * those re-entrant calls. Every close that is not held back by a run goes through done, which
 * stores the parameters in the study.
 */
#include "dialogs/TFormProcess.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "components/Guarded.h"
#include "components/TLinearEcgDisplay.h"
#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/FormParts.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/StripPreview.h"
#include "platform/Prompts.h"
#include "platform/ZazudiError.h"
#include "signal/TPacemakerFinder.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/ProcessingRun.h"

namespace zazudi::dialogs {
namespace {

// The processor left to other programs in the background, after a block and after a report.
constexpr int kBlockPauseMs = 50;
constexpr int kReportPauseMs = 100;

// Builds a framed panel and hands back through grid the layout that takes its rows. The grid is
// attached to the frame's layout before returning, because parameterRow and subHeading ask the
// grid for its parent widget and would get null from an unattached one.
QFrame* parameterPanel(const QString& heading, QWidget* parent, QGridLayout*& grid) {
    QFrame* frame = formParts::panel(parent);
    auto* layout = new QVBoxLayout(frame);
    QLabel* title = formParts::boldLabel(heading, frame);
    title->setWordWrap(true);
    layout->addWidget(title);
    grid = new QGridLayout;
    layout->addLayout(grid);
    layout->addStretch(1);
    return frame;
}

// Appends a row of caption, edit and unit below the rows already there and returns the edit. Qt
// counts one row even in an empty grid, so the first parameter lands on row 1 and the next on row
// 2.
QLineEdit* parameterRow(QGridLayout& grid, const QString& caption, const QString& unit) {
    const int row = grid.rowCount();
    auto* parent = grid.parentWidget();
    auto* edit = new QLineEdit(parent);
    // Caps the edit at about seven characters in the current font, so the stretch of the panel
    // goes elsewhere.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000.0")));
    grid.addWidget(new QLabel(caption, parent), row, 0);
    grid.addWidget(edit, row, 1);
    grid.addWidget(new QLabel(unit, parent), row, 2);
    return edit;
}

// Spans the three columns that parameterRow fills, on a new row, so rows added afterwards continue
// below it.
QLabel* subHeading(QGridLayout& grid, const QString& text) {
    QLabel* label = formParts::boldLabel(text, grid.parentWidget());
    grid.addWidget(label, grid.rowCount(), 0, 1, 3);
    return label;
}

// Maps the phase keys reported by the run to translated texts. An unknown key is shown as it came,
// so a new phase still gives a status line, though an untranslated one.
QString phaseText(const std::string& phase) {
    if (phase == "merge") return _("Agrupando morfologías...");
    if (phase == "classes") return _("Creando clases...");
    if (phase == "labeling") return _("Etiquetando latidos...");
    return QString::fromStdString(phase);
}

} // namespace

// Builds the controls once; values that depend on the study are filled in by showEvent. The
// widgets are children of the dialog or its panels, so Qt deletes them with it.
TFormProcess::TFormProcess(QWidget* parent, database::TZazudiDatabase& database, QWidget* mainWindow)
    : QDialog(parent), database_(database), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("FormProcess"));
    setWindowTitle(_("Procesamiento de ECG"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    lbStatus = new QLabel(_("Presione <Iniciar> para comenzar"), this);
    gaugeProgress = new QProgressBar(this);
    gaugeProgress->setRange(0, 100);
    gaugeProgress->setFormat(QStringLiteral("%p%"));
    btStart = new QPushButton(_("Iniciar"), this);
    btCancel = new QPushButton(_("Cancelar"), this);
    btBackground = new QPushButton(_("Segundo plano"), this);
    btBackground->setToolTip(_("Procesar en segundo plano (libera CPU para otras aplicaciones)"));
    // Without this, Enter pressed in a parameter field could trigger one of these buttons, since
    // push buttons in a QDialog are auto-default.
    for (QPushButton* button : {btStart, btCancel, btBackground}) button->setAutoDefault(false);
    checkAnotaciones = new QCheckBox(_("Anotaciones"), this);
    checkAnotaciones->setToolTip(_("Mostrar QRS anotados"));
    ecgDisplay = new components::TLinearEcgDisplay(this);
    ecgDisplay->setMinimumSize(553, 249);

    QFrame* panel1 = formParts::panel(this);
    auto* rangeLayout = new QGridLayout(panel1);
    QLabel* heading = formParts::boldLabel(_("Procesar"), panel1);
    // The three radio buttons share panel1 as parent, which is what makes them mutually exclusive.
    rbSelect24 = new QRadioButton(_("24 hs."), panel1);
    rbSelect48 = new QRadioButton(_("48 hs."), panel1);
    rbSelection = new QRadioButton(_("Selección"), panel1);
    lbSelect = new QLabel(_("Seleccionar"), panel1);
    btSelectStart = new QPushButton(_("Inicio"), panel1);
    btSelectEnd = new QPushButton(_("Final"), panel1);
    lbSeek = new QLabel(_("Ir a"), panel1);
    btSeekStart = new QPushButton(_("Inicio"), panel1);
    btSeekEnd = new QPushButton(_("Final"), panel1);
    for (QPushButton* button : {btSelectStart, btSelectEnd, btSeekStart, btSeekEnd}) button->setAutoDefault(false);
    rangeLayout->addWidget(heading, 0, 0, 1, 2);
    rangeLayout->addWidget(rbSelect24, 1, 0, 1, 2);
    rangeLayout->addWidget(rbSelect48, 2, 0, 1, 2);
    rangeLayout->addWidget(rbSelection, 3, 0, 1, 2);
    rangeLayout->addWidget(lbSelect, 4, 0, 1, 2);
    rangeLayout->addWidget(btSelectStart, 5, 0);
    rangeLayout->addWidget(btSelectEnd, 5, 1);
    rangeLayout->addWidget(lbSeek, 6, 0, 1, 2);
    rangeLayout->addWidget(btSeekStart, 7, 0);
    rangeLayout->addWidget(btSeekEnd, 7, 1);
    rangeLayout->setRowStretch(8, 1);

    // One variable serves all five panels: each parameterPanel call points it at the new panel's
    // grid, so a panel's rows must be added before the next call.
    QGridLayout* grid = nullptr;
    auto* panelParams1 = parameterPanel(_("Clasificación de intervalo RR respecto del promedio:"), this, grid);
    fields[ProcessForm::normalRRRatio] = parameterRow(*grid, _("Normal si es mayor a"), _("%"));
    fields[ProcessForm::prematureRRRatio] = parameterRow(*grid, _("Prematuro si es menor a"), _("%"));
    auto* panelParams2 = parameterPanel(_("Clasificación de morfología respecto de patrón predominante:"), this, grid);
    fields[ProcessForm::normalMorphFactor] = parameterRow(*grid, _("Normal si la correlación es mayor a"), _("%"));
    fields[ProcessForm::abnormalMorphFactor] = parameterRow(*grid, _("Anormal si la correlación es menor a"), _("%"));
    auto* panelParams3 = parameterPanel(_("Clasificación de intervalo QRS:"), this, grid);
    fields[ProcessForm::normalQRSInterval] = parameterRow(*grid, _("Normal si es menor a"), _("mseg."));
    fields[ProcessForm::wideQRSInterval] = parameterRow(*grid, _("Ancho si es mayor a"), _("mseg."));
    auto* panelParams4 = parameterPanel(_("No clasificar latidos de tipo:"), this, grid);
    checkDisableV = new QCheckBox(_("Ventricular"), panelParams4);
    checkDisableS = new QCheckBox(_("Supra ventricular"), panelParams4);
    grid->addWidget(checkDisableV, 0, 0);
    grid->addWidget(checkDisableS, 1, 0);
    auto* panelParams5 = parameterPanel(_("Arritmias:"), this, grid);
    fields[ProcessForm::tachycardia] = parameterRow(*grid, _("Taquicardias: más de "), _("bpm"));
    fields[ProcessForm::bradycardia] = parameterRow(*grid, _("Bradicardias: menos de "), _("bpm"));
    fields[ProcessForm::pause] = parameterRow(*grid, _("Pausas: RR mayor a "), _("seg."));
    subHeading(*grid, _("Eventos ST:"));
    fields[ProcessForm::stDepression] = parameterRow(*grid, _("Depresión: mínimo "), _("mm."));
    fields[ProcessForm::stElevation] = parameterRow(*grid, _("Elevación: mínimo "), _("mm."));

    auto* status = new QHBoxLayout;
    status->addWidget(lbStatus, 1);
    status->addWidget(gaugeProgress);
    status->addWidget(btStart);
    status->addWidget(btCancel);
    status->addWidget(btBackground);
    status->addWidget(checkAnotaciones);
    auto* strip = new QHBoxLayout;
    strip->addWidget(ecgDisplay, 1);
    strip->addWidget(panel1);
    // The classification panels side by side; the arrhythmia and ST limits, the longest, beside them.
    auto* classification = new QGridLayout;
    classification->addWidget(panelParams1, 0, 0);
    classification->addWidget(panelParams2, 0, 1);
    classification->addWidget(panelParams3, 1, 0);
    classification->addWidget(panelParams4, 1, 1);
    auto* parameters = new QHBoxLayout;
    parameters->addLayout(classification, 2);
    parameters->addWidget(panelParams5, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(status);
    layout->addLayout(strip, 1);
    layout->addLayout(parameters);
    resize(840, 620);

    trayIcon = new QSystemTrayIcon(this);
    // Falls back to a standard icon when the application has none, so that the tray entry, the way
    // back from the background, has an image to click.
    trayIcon->setIcon(QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                          : QApplication::windowIcon());
    trayIcon->setToolTip(QApplication::applicationDisplayName());

    connect(btStart, &QPushButton::clicked, this, components::guardedSlot([this] { btStartClick(); }));
    connect(btCancel, &QPushButton::clicked, this, components::guardedSlot([this] { btCancelClick(); }));
    connect(btBackground, &QPushButton::clicked, this, components::guardedSlot([this] { btBackgroundClick(); }));
    connect(trayIcon, &QSystemTrayIcon::activated, this,
            components::guardedSlot([this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context) trayIconClick();
            }));
    // The check box and the radio buttons are connected through clicked, not toggled: clicked is
    // emitted for user actions only, so the setChecked calls in showEvent and showRange do not run
    // these handlers.
    connect(checkAnotaciones, &QCheckBox::clicked, this, components::guardedSlot([this] { checkAnotacionesClick(); }));
    connect(rbSelect24, &QRadioButton::clicked, this, components::guardedSlot([this] { rbSelect24Click(); }));
    // Both hour buttons share one handler, which reads rbSelect48 to tell them apart.
    connect(rbSelect48, &QRadioButton::clicked, this, components::guardedSlot([this] { rbSelect24Click(); }));
    connect(rbSelection, &QRadioButton::clicked, this, components::guardedSlot([this] { rbSelectionClick(); }));
    connect(btSelectStart, &QPushButton::clicked, this, components::guardedSlot([this] { btSelectStartClick(); }));
    connect(btSelectEnd, &QPushButton::clicked, this, components::guardedSlot([this] { btSelectEndClick(); }));
    connect(btSeekStart, &QPushButton::clicked, this, components::guardedSlot([this] { btSeekStartClick(); }));
    connect(btSeekEnd, &QPushButton::clicked, this, components::guardedSlot([this] { btSeekEndClick(); }));
}

// Detaches here because members such as pacemakerFinder_ are destroyed before the child widgets;
// the strip would otherwise outlive the finder it was given.
TFormProcess::~TFormProcess() { ecgDisplay->control().detach(); }

// Keeps a plain pointer, so the study must stay alive while the dialog uses it. The strip is
// detached before the old finder is released. A null study, or one without a signal, leaves no
// finder.
void TFormProcess::setStudy(study::TZazudiStudy* study) {
    ecgDisplay->control().detach();
    study_ = study;
    pacemakerFinder_.reset();
    if (study_ && study_->signal) {
        pacemakerFinder_ = std::make_unique<signal::TPacemakerFinder>(study_->signal, signal::TSignal::kPacemakerMark);
    }
}

int TFormProcess::runOn(study::TZazudiStudy& study) {
    setStudy(&study);
    return runModal(*this);
}

// Prepares the dialog for a fresh showing. If any step throws, guarded returns false and the
// dialog closes with Cancel; a missing study takes this path.
void TFormProcess::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown again from the tray, or by the window system: a running dialog keeps its state.
    if (event->spontaneous() || background_ || isBusy()) return;
    if (!components::guarded([this] {
            if (!study_) throw platform::ZazudiError("TFormProcess : no se determinó el estudio a procesar");
            components::LinearEcgControl& strip = ecgDisplay->control();
            strip.detach();
            strip.setSignal(study_->signal);
            // The finder is given to the strip only when the signal carries the pacemaker flag;
            // otherwise the strip gets null.
            strip.setPacemakerFinder(study_->signal && study_->signal->getPacemaker() ? pacemakerFinder_.get()
                                                                                       : nullptr);
            checkAnotaciones->setChecked(false);
            strip.setShowAnnotations(false);
            gaugeProgress->setValue(0);
            lbStatus->setText(_("Presione <Iniciar> para comenzar"));
            // The form must load the study first: the field texts, the range and the enabled state
            // below are all read from it.
            form_.show(*study_, database_);
            stripPreview::showRecordingClock(strip, *study_);
            stripPreview::applySelectedColours(strip, database_);
            checkDisableV->setChecked(false);
            checkDisableS->setChecked(false);
            for (int i = 0; i < ProcessForm::fieldCount; ++i) {
                fields[static_cast<std::size_t>(i)]->setText(
                    QString::fromStdString(form_.text(static_cast<ProcessForm::Field>(i))));
            }
            showRange();
            enableControls();
            btStart->setFocus();
        })) {
        done(kCancel);
    }
}

// Derives the enabled state from isBusy() and the form, so call it after either changes. btCancel
// works only during a run, and an idle dialog is closed by Esc or the close box instead.
// btBackground depends solely on a system tray being present, because the tray icon is what brings
// the dialog back. checkAnotaciones is left alone and stays usable during a run.
void TFormProcess::enableControls() {
    const bool idle = !isBusy();
    btStart->setEnabled(idle);
    btCancel->setEnabled(!idle);
    btBackground->setEnabled(QSystemTrayIcon::isSystemTrayAvailable());
    rbSelect24->setEnabled(idle);
    rbSelect48->setEnabled(idle && form_.offers48());
    rbSelection->setEnabled(idle);
    const bool selection = idle && form_.selectionControlsEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{lbSelect, lbSeek, btSelectStart, btSelectEnd, btSeekStart,
                                                           btSeekEnd}) {
        control->setEnabled(selection);
    }
    for (QLineEdit* field : fields) field->setEnabled(idle);
    checkDisableV->setEnabled(idle);
    checkDisableS->setEnabled(idle);
}

// Brings the radio buttons and the strip's highlight in line with the form, which holds the actual
// choice. The handlers that change the range call this afterwards rather than setting the controls
// themselves.
void TFormProcess::showRange() {
    switch (form_.range()) {
    case ProcessForm::Range::hours24: rbSelect24->setChecked(true); break;
    case ProcessForm::Range::hours48: rbSelect48->setChecked(true); break;
    case ProcessForm::Range::selection: rbSelection->setChecked(true); break;
    }
    const auto [from, to] = form_.highlight();
    ecgDisplay->control().setHighlight(from, to);
}

void TFormProcess::rbSelect24Click() {
    form_.chooseHours(rbSelect48->isChecked() ? ProcessForm::Range::hours48 : ProcessForm::Range::hours24);
    showRange();
    enableControls();
    btStart->setFocus();
}

// The form is changed before enableControls, which asks it whether the start, end and seek
// controls apply.
void TFormProcess::rbSelectionClick() {
    form_.chooseSelection();
    showRange();
    enableControls();
    btStart->setFocus();
}

namespace {
// Takes the stretch now in view, as start and visible length, which the form uses to set or seek
// the ends of the selection.
ProcessForm::Window windowOf(const components::TLinearEcgDisplay& strip) {
    return {strip.state().startTime, strip.state().visibleTime};
}
} // namespace

void TFormProcess::btSelectStartClick() {
    form_.selectStart(windowOf(*ecgDisplay));
    showRange();
}

void TFormProcess::btSelectEndClick() {
    form_.selectEnd(windowOf(*ecgDisplay));
    showRange();
}

void TFormProcess::btSeekStartClick() { ecgDisplay->control().setStartTime(form_.seekStart()); }

void TFormProcess::btSeekEndClick() { ecgDisplay->control().setStartTime(form_.seekEnd(windowOf(*ecgDisplay))); }

// The beat list is handed over only while annotations are on; switching them off, or having no
// study, gives the strip null.
void TFormProcess::checkAnotacionesClick() {
    const bool on = checkAnotaciones->isChecked();
    ecgDisplay->control().setBeatList(on && study_ ? study_->beatList : nullptr);
    ecgDisplay->control().setShowAnnotations(on);
}

// Copies the texts as typed, without checking them; validateParameters does the check. done also
// calls this, so edits made without starting a run reach the form too.
void TFormProcess::readFields() {
    for (int i = 0; i < ProcessForm::fieldCount; ++i) {
        form_.setText(static_cast<ProcessForm::Field>(i), fields[static_cast<std::size_t>(i)]->text().toStdString());
    }
    form_.disableV = checkDisableV->isChecked();
    form_.disableS = checkDisableS->isChecked();
}

// Reports only the first invalid field, so several mistakes are shown one per press of btStart.
// The focus moves before the message, leaving the cursor in the offending field once it is
// dismissed.
bool TFormProcess::validateParameters() {
    readFields();
    const std::optional<ProcessForm::Field> invalid = form_.firstInvalidField();
    if (!invalid) return true;
    fields[static_cast<std::size_t>(*invalid)]->setFocus();
    platform::prompts().showInformation(form_.refusal(*invalid));
    return false;
}

// Runs the whole processing inside this call and returns after the dialog has closed. The isBusy()
// test also stops a second start from an event handled during the run.
void TFormProcess::btStartClick() {
    if (isBusy() || !study_ || !validateParameters()) return;
    workflow::ProcessingRun run(*study_, form_.parameters());
    bool completed = false;
    {
        // Clears run_ and the wait cursor on leaving the block, by return or by exception. It is
        // declared after run, so run_ is null before the run object goes. The block must end
        // before done is called: with run_ still set, done would merely request a cancel and leave
        // the dialog open.
        struct Running {
            TFormProcess& dialog;
            ~Running() {
                dialog.run_ = nullptr;
                dialog.setBusyCursor(false);
            }
        } running{*this};
        run_ = &run;
        enableControls();
        showStatus(_("Procesando...  (presione <Cancelar> para detener)"));
        ecgDisplay->control().setSignal(study_->signal);
        // The dialog is passed as the observer, so detectionProgress, the classification calls,
        // finishing and failed arrive from within this call.
        completed = run.run(this);
    }
    showStatus(_("Procesamiento finalizado."));
    // Restores the dialog before closing it. run_ is already null here, so background_ alone keeps
    // showEvent from resetting the dialog.
    if (background_) trayIconClick();
    done(completed ? kOk : kCancel);
}

// Only asks: the run ends in its own time and btStartClick then closes the dialog.
void TFormProcess::btCancelClick() {
    if (run_) run_->requestCancel();
}

// Swaps the dialog and the main window for the tray icon. It works with or without a run in
// progress, and a second call does nothing. The flag is set first, since yieldAfterReport and
// showEvent act on it.
void TFormProcess::btBackgroundClick() {
    if (background_) return;
    background_ = true;
    trayIcon->setToolTip(QString::fromStdString(ProcessForm::tipText(lbStatus->text().toStdString(), gaugeProgress->value())));
    trayIcon->show();
    setShownKeepingLoop(false);
    if (mainWindow_) mainWindow_->hide();
}

// Undoes btBackgroundClick. Besides the tray icon, btStartClick and done call it, so the windows
// come back before the dialog closes; outside the background it does nothing.
void TFormProcess::trayIconClick() {
    if (!background_) return;
    setShownKeepingLoop(true);
    if (mainWindow_) mainWindow_->show();
    raise();
    activateWindow();
    trayIcon->hide();
    // Cleared once the dialog is shown, so that the showing does not reset a running dialog.
    background_ = false;
}

void TFormProcess::setShownKeepingLoop(bool shown) {
    // QDialog::setVisible(false) ends a running exec(); QWidget's keeps the loop, and so the run's
    // caller waiting on it.
    QWidget::setVisible(shown);
}

// Repaints at once, because the work that follows may hold the thread before the event loop could
// draw the new text.
void TFormProcess::showStatus(const QString& text) {
    lbStatus->setText(text);
    lbStatus->repaint();
}

// QProgressBar ignores a value outside its range, so an unclamped 104 would leave the old
// position; clamped, it shows 100.
void TFormProcess::setGauge(int percent) { gaugeProgress->setValue(std::clamp(percent, 0, 100)); }

// Processing events here is what delivers clicks on btCancel and btBackground, and closes, during
// the run, so handlers can be entered in the middle of it. background_ is tested afterwards, so a
// move to the background takes effect in the same report. Only then does the thread sleep: 100
// detection reports at 50 ms add about 5 seconds.
void TFormProcess::yieldAfterReport(int pauseMs) {
    QApplication::processEvents();
    if (!background_) return;
    QThread::msleep(static_cast<unsigned long>(pauseMs));
    trayIcon->setToolTip(QString::fromStdString(ProcessForm::tipText(lbStatus->text().toStdString(), gaugeProgress->value())));
}

void TFormProcess::detectionProgress(int percent) {
    setGauge(percent);
    yieldAfterReport(kBlockPauseMs);
}

// The gauge starts again from 0, as classification reports its own percentage after detection has
// used the bar.
void TFormProcess::classificationStarted() {
    setBusyCursor(true);
    setGauge(0);
}

void TFormProcess::classificationPhase(const std::string& phase, double percent) {
    lbStatus->setText(phaseText(phase));
    // Truncates rather than rounds, so 99.9 shows as 99 and the bar reaches 100 only when the
    // phase does.
    setGauge(static_cast<int>(std::trunc(percent)));
    yieldAfterReport(kReportPauseMs);
}

void TFormProcess::classificationFinished() { setBusyCursor(false); }

void TFormProcess::finishing() { showStatus(_("Finalizando procesamiento - por favor espere...")); }

// The wait cursor is removed before the message, which the user has to answer. The dialog is not
// closed here; that follows when the run returns to btStartClick.
void TFormProcess::failed(const std::string& message) {
    setBusyCursor(false);
    platform::prompts().showError(message);
}

// Qt keeps override cursors on a stack, so each push needs exactly one pop. The flag makes
// repeated calls harmless: after classificationFinished has restored the cursor, the call from
// Running's destructor changes nothing.
void TFormProcess::setBusyCursor(bool busy) {
    if (busy == busyCursor_) return;
    busyCursor_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// Esc arrives here through QDialog, and the close box through closeEvent. During a run it only
// requests the cancel, and btStartClick closes the dialog once the run has returned.
void TFormProcess::reject() {
    if (isBusy()) {
        run_->requestCancel();
        return;
    }
    done(kCancel);
}

void TFormProcess::closeEvent(QCloseEvent* event) {
    // The event is refused so that Qt does not close the window by itself; reject decides whether
    // to close now or wait for the run.
    event->ignore();
    reject();
}

// The single exit for every result. It releases the strip's data, stores the parameters, restores
// the windows if they are in the tray, and only then ends the modal loop.
void TFormProcess::done(int result) {
    if (isBusy()) {
        // Nothing closes the dialog under its run: the close waits for the run to end.
        run_->requestCancel();
        return;
    }
    // The strip lets go before the finder is destroyed, as in setStudy.
    ecgDisplay->control().detach();
    pacemakerFinder_.reset();
    if (study_) {
        // The parameters are written back on Cancel as well as on Ok, so edited limits are kept
        // even if nothing was processed.
        readFields();
        form_.writeBack(*study_);
        // The result of guarded is ignored on purpose of the close: a failed save does not keep
        // the dialog open.
        components::guarded([this] { database_.saveStudy(*study_); });
    }
    // Must come after the strip is detached and before QDialog::done: background_ is still set
    // while the dialog is shown, so showEvent does not load the strip again, and the main window
    // is back when the caller resumes.
    if (background_) trayIconClick();
    QDialog::done(result);
}

} // namespace zazudi::dialogs
