/*
 * Puts a scrolling ECG strip under a tool bar and a popup menu, and turns what the user does there
 * into settings of the strip or edits of the study. The strip's own state holds the selection, the
 * start time and the visible time; the handlers read it when they run and pass it to an
 * EcgStripCommands made for the current study. setStudy builds the recording, its filter and the
 * pacemaker finder, which the frame owns while the strip reads them through plain pointers, so the
 * strip has to be detached or handed new ones around their destruction. Edits come back as a study
 * notification that repaints the strip, and signals tell the rest of the window about a selected
 * beat, a double click or a new event.
 */
#include "views/TFrameECG.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "components/Guarded.h"
#include "components/TLinearEcgDisplay.h"
#include "components/Translate.h"
#include "database/TECGFilter.h"
#include "dialogs/WaitCursor.h"
#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "signal/TPacemakerFinder.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "views/EcgJumpRule.h"
#include "views/EcgStripCommands.h"
#include "views/EventEditorFields.h"
#include "views/ReclassifyMenu.h"
#include "views/ViewKit.h"
#include "workflow/WholeRecording.h"

namespace zazudi::views {
namespace {

// A recording at another rate opens on the filtered ECG.
constexpr int kAnalysisRateHz = 250;
constexpr double kDayS = 24.0 * 60 * 60;

void logLine(const std::string& text) {
    log::Traza::getInstance().printText(log::modules::GUI, text);
}

const char* onOff(bool on) {
    return on ? "Activado" : "Desactivado";
}

// The pressed state is set before the caller connects to toggled, so the initial state runs no
// handler and writes no log line.
QToolButton* toggleButton(const QString& text, bool down, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setCheckable(true);
    button->setChecked(down);
    button->setAutoRaise(true);
    return button;
}

// Opens on the second item: "10" in the mm/mV box and "25" in the mm/seg box. The index is set
// before the caller connects, so this first choice does not reach scaleChanged or
// timeScaleChanged.
QComboBox* choiceBox(const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setCurrentIndex(1);
    return box;
}

} // namespace

// Asks for a repaint rather than rebuilding anything. QWidget's update() only schedules the paint,
// so the strip is drawn after the notifying edit has gone back to the event loop.
void TFrameECGZazudiStudyObserver::studyChanged(study::TZazudiStudy&) {
    frame_->ecgDisplay().update();
}

TFrameECG::TFrameECG(database::TZazudiDatabase& database, QWidget* parent)
    : StudyFrame(parent), database_(database), display_(new components::TLinearEcgDisplay(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Has to come before buildMenu, which adds the channel actions made here to the popup menu,
    // and before setEventEditor, which enables or disables the save button made here.
    layout->addWidget(buildToolBar());
    layout->addWidget(display_, 1);
    components::LinearEcgControl& control = display_->control();
    control.setSelectionMode(1);
    control.setUnitLabels(platform::tr("seg."), platform::tr("mV."), platform::tr("mm."));
    buildMenu();
    listenWith(std::make_unique<TFrameECGZazudiStudyObserver>(this));

    // A negative id means that the strip has no current beat: the frame then keeps the last beat
    // it knew and emits nothing.
    connect(display_, &components::TLinearEcgDisplay::selectBeat, this, components::guardedSlot([this] {
                const int current = display_->state().selectedBeatId;
                if (current < 0) return;
                selectedBeatId_ = current;
                emit selectBeat();
            }));
    // Delete triggers the action itself and not the menu's item, so it does not depend on how the
    // menu last left that item, unlike the keys that arrive through editKey.
    connect(display_, &components::TLinearEcgDisplay::keyHandled, this,
            [this](int key, Qt::KeyboardModifiers) {
                if (key == Qt::Key_Delete) ActionDeleteBeat_->trigger();
            });
    display_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(display_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1_->popup(display_->mapToGlobal(at)); });
    // Lets eventFilter see a double click before the strip does.
    display_->installEventFilter(this);
    // With no editor yet, "Guardar evento..." starts disabled.
    setEventEditor(nullptr);
}

// The strip is a child widget, destroyed by the QWidget base after this class's own members are
// gone. Detaching it here makes it let go of the recording, the filter and the pacemaker finder
// while they still exist.
TFrameECG::~TFrameECG() {
    display_->control().detach();
}

QWidget* TFrameECG::buildToolBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(_("Ver canales"), bar));
    static constexpr std::array<const char*, 3> kChannelNames = {"Canal 1", "Canal 2", "Canal 3"};
    static constexpr std::array<const char*, 3> kChannelButtons = {"1°", "2°", "3°"};
    for (int c = 0; c < 3; ++c) {
        auto* action = new QAction(_(kChannelNames[c]), this);
        action->setCheckable(true);
        action->setChecked(true);
        // Connected to triggered, which setChecked does not emit, so toggleChannel and
        // updateActions can correct the check mark without toggling the channel again. The index
        // is captured by value because the loop variable is gone when the slot runs.
        connect(action, &QAction::triggered, this, components::guardedSlot([this, c] { toggleChannel(c); }));
        ActionChannel_[c] = action;
        auto* button = new QToolButton(bar);
        button->setDefaultAction(action);
        button->setText(QString::fromUtf8(kChannelButtons[c]));
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        button->setAutoRaise(true);
        sbChannel_[c] = button;
        row->addWidget(button);
    }
    row->addSpacing(8);
    row->addWidget(new QLabel(_("Ir a horario"), bar));
    edJumpToTime_ = new QLineEdit(bar);
    // In a Qt input mask 0 is an optional digit and 9 a required one, so the first digit of the
    // hour may stay blank, while the colon is fixed.
    edJumpToTime_->setInputMask(QStringLiteral("09:99"));
    edJumpToTime_->setMaxLength(5);
    edJumpToTime_->setFixedWidth(edJumpToTime_->fontMetrics().horizontalAdvance(QStringLiteral("000:000")) + 8);
    row->addWidget(edJumpToTime_);
    btJumpToTime_ = new QPushButton(QStringLiteral("->"), bar);
    QFont bold = btJumpToTime_->font();
    bold.setBold(true);
    btJumpToTime_->setFont(bold);
    btJumpToTime_->setFixedWidth(btJumpToTime_->fontMetrics().horizontalAdvance(QStringLiteral("->")) + 20);
    row->addWidget(btJumpToTime_);
    connect(btJumpToTime_, &QPushButton::clicked, this, components::guardedSlot([this] { jumpToTime(); }));
    // Enter in the edit presses the jump button, as its default button while the edit has the focus.
    connect(edJumpToTime_, &QLineEdit::returnPressed, this, components::guardedSlot([this] { jumpToTime(); }));
    row->addSpacing(8);

    cbScale_ = choiceBox({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20")}, bar);
    cbScale_->setToolTip(_("Escala (mm/mV)"));
    row->addWidget(cbScale_);
    row->addWidget(new QLabel(_("mm/mV"), bar));
    connect(cbScale_, &QComboBox::currentIndexChanged, this, components::guardedSlot([this] { scaleChanged(); }));
    cbTimeScale_ = choiceBox({QStringLiteral("12.5"), QStringLiteral("25"), QStringLiteral("50")}, bar);
    row->addWidget(cbTimeScale_);
    row->addWidget(new QLabel(_("mm/seg"), bar));
    connect(cbTimeScale_, &QComboBox::currentIndexChanged, this,
            components::guardedSlot([this] { timeScaleChanged(); }));
    row->addSpacing(8);

    sbAnnotations_ = toggleButton(_("Anotaciones"), true, bar);
    connect(sbAnnotations_, &QToolButton::toggled, this, components::guardedSlot([this](bool down) {
                display_->control().setShowAnnotations(down);
                logLine(std::string("ECG.Anotaciones:") + onOff(down));
            }));
    sbFilteredECG_ = toggleButton(_("ECG Filtrado"), false, bar);
    // toggled is also emitted when code changes the button, not just on a click; setStudy
    // therefore blocks the button's signals while it sets the state for a new recording.
    connect(sbFilteredECG_, &QToolButton::toggled, this, components::guardedSlot([this](bool down) {
                showFilteredEcg(down);
                logLine(std::string("ECG.Filtros:") + onOff(down));
            }));
    sbCalibrator_ = toggleButton(_("Referencia"), true, bar);
    connect(sbCalibrator_, &QToolButton::toggled, this, components::guardedSlot([this](bool down) {
                display_->control().setShowCalibrator(down);
                logLine(std::string("ECG.Referencia:") + onOff(down));
            }));
    row->addWidget(sbAnnotations_);
    row->addWidget(sbFilteredECG_);
    row->addWidget(sbCalibrator_);
    row->addSpacing(8);
    btSaveEvent_ = new QPushButton(_("Guardar evento..."), bar);
    connect(btSaveEvent_, &QPushButton::clicked, this, components::guardedSlot([this] { saveEvent(); }));
    row->addWidget(btSaveEvent_);
    row->addStretch(1);
    return bar;
}

void TFrameECG::buildMenu() {
    ActionDeleteBeat_ = new QAction(_("Falso latido"), this);
    connect(ActionDeleteBeat_, &QAction::triggered, this, components::guardedSlot([this] { deleteSelectedBeats(); }));
    ActionUndeleteBeat_ = new QAction(_("Recuperar latido"), this);
    connect(ActionUndeleteBeat_, &QAction::triggered, this,
            components::guardedSlot([this] { restoreSelectedBeats(); }));
    ActionDeleteRR_ = new QAction(_("Anular RR"), this);
    ActionDeleteRR_->setToolTip(
        _("Indicar que el RR de este latido no es válido (precede ruido o latidos perdidos)"));
    // The RR commands act on the current beat alone, whereas deleting and restoring beats take the
    // whole selection.
    connect(ActionDeleteRR_, &QAction::triggered, this, components::guardedSlot([this] {
                if (study()) commands().deleteRR(display_->state().selectedBeatId);
            }));
    ActionRestoreRR_ = new QAction(_("Restaurar RR"), this);
    ActionRestoreRR_->setToolTip(_("Indicar que el RR de este latido es válido (precede latido correcto)"));
    connect(ActionRestoreRR_, &QAction::triggered, this, components::guardedSlot([this] {
                if (study()) commands().restoreRR(display_->state().selectedBeatId);
            }));

    PopupMenu1_ = new QMenu(this);
    PopupMenu1_->setToolTipsVisible(true);
    miReclassifyClass_ = PopupMenu1_->addMenu(_("Reclasificar grupo"));
    miReclassifyBeat_ = PopupMenu1_->addMenu(_("Reclasificar latido"));
    PopupMenu1_->addSeparator();
    // The menu's own items for the two beat commands: their enabling is the menu's, while the
    // actions behind them stay enabled for the study window's keys.
    miDelete_ = PopupMenu1_->addAction(QString());
    connect(miDelete_, &QAction::triggered, ActionDeleteBeat_, &QAction::trigger);
    miUndelete_ = PopupMenu1_->addAction(QString());
    connect(miUndelete_, &QAction::triggered, ActionUndeleteBeat_, &QAction::trigger);
    PopupMenu1_->addSeparator();
    PopupMenu1_->addAction(ActionDeleteRR_);
    PopupMenu1_->addAction(ActionRestoreRR_);
    PopupMenu1_->addSeparator();
    // These are the same actions the tool bar's buttons use, so a channel's check mark agrees in
    // both places.
    for (QAction* channel : ActionChannel_) PopupMenu1_->addAction(channel);
    miDelete_->setText(withKeyText(_("Falso latido"), "Ctrl+D"));
    miUndelete_->setText(withKeyText(_("Recuperar latido"), "Ctrl+R"));
    // Enabling, captions and reclassify items are worked out just before the menu appears, from
    // the selection at that moment.
    connect(PopupMenu1_, &QMenu::aboutToShow, this, components::guardedSlot([this] { popupMenuShowing(); }));
}

// Made afresh for each use, so a change of study leaves no old one behind. It dereferences the
// study, so one must be set.
EcgStripCommands TFrameECG::commands() const {
    return EcgStripCommands(*study());
}

void TFrameECG::setStudy(study::TZazudiStudy* study) {
    StudyFrame::setStudy(study);
    components::LinearEcgControl& control = display_->control();
    if (!study) {
        // The strip lets go first, then the filter is destroyed before the recording it reads.
        control.detach();
        displayFilter_.reset();
        recording_.reset();
        pacemakerFinder_.reset();
        return;
    }
    // The filter goes before the recording it reads; the strip takes the new ones below.
    std::unique_ptr<workflow::WholeRecording> recording = workflow::displayedRecording(*study);
    // The old filter is destroyed by this assignment while its recording is still held in
    // recording_. The new filter keeps the plain pointer, which stays valid when the recording is
    // moved on the next line, since moving a unique_ptr does not move the object it owns.
    displayFilter_ = recording ? std::make_unique<database::TECGFilter>(recording.get(), database_) : nullptr;
    recording_ = std::move(recording);
    pacemakerFinder_ = pacemakerFinderOf(*study);
    {
        // The button's state follows the recording's rate without a log line; the strip is handed
        // the signal it names below.
        const QSignalBlocker quiet(sbFilteredECG_);
        // At 250 Hz the button comes up released, at 200 Hz pressed; without a signal it is
        // released.
        sbFilteredECG_->setChecked(study->signal && study->signal->getSamplingRate() != kAnalysisRateHz);
    }
    // The blocked signal did not run showFilteredEcg, so the setting is copied from the button
    // here.
    settings_.filteredEcg = sbFilteredECG_->isChecked();
    showStudy(control, *study, recording_.get(), pacemakerFinder_.get(), recordingStart());
    // showStudy has just been given the unfiltered recording; this replaces it with the filter's
    // output when the button is pressed. Without a filter the recording stays.
    if (settings_.filteredEcg && displayFilter_) control.setSignal(displayFilter_->getOutput());
    // Filled now and not just when the menu opens, because the items also carry the shortcuts that
    // work on the strip.
    fillReclassifyMenus();
    updateActions();
}

void TFrameECG::setColours(const database::EcgColorData& group) {
    display_->control().setColorGroup(group);
}

// An empty editor is allowed and turns the save button off.
void TFrameECG::setEventEditor(EventEditor editor) {
    editor_ = std::move(editor);
    btSaveEvent_->setEnabled(static_cast<bool>(editor_));
}

// Returns false when the strip lacks the focus, so that the key is left to the caller. With the
// focus it returns true even if the item is disabled and nothing happens. It goes through the
// menu's items, so the enabling last set by popupMenuShowing decides.
bool TFrameECG::editKey(EditKey key) {
    if (!display_->hasFocus()) return false;
    QAction* item = key == EditKey::DeleteBeat ? miDelete_ : miUndelete_;
    if (item->isEnabled()) item->trigger();
    return true;
}

void TFrameECG::showBeat(int beatId) {
    beats::TBeat beat;
    if (!study() || !study()->beatList || !study()->beatList->getBeat(beatId, beat)) return;
    components::LinearEcgControl& control = display_->control();
    control.setSelectedBeatId(beatId);
    // Puts the beat's fiducial point in the middle of the visible stretch: for a beat at 100 s
    // with 8 s visible, the strip starts at 96 s. An id the beat list lacks has already returned
    // above, leaving the strip as it was.
    control.setStartTime(beat.getMeasure(0, beats::TBeat::Fiducial) - 0.5 * control.state().visibleTime);
}

void TFrameECG::deleteSelectedBeats() {
    if (!study()) return;
    // The wait cursor lasts as long as this object, that is, until the method returns.
    const dialogs::WaitCursor hourglass;
    commands().deleteBeats(display_->state().selectedBeats);
}

void TFrameECG::restoreSelectedBeats() {
    if (!study()) return;
    const dialogs::WaitCursor hourglass;
    commands().restoreBeats(display_->state().selectedBeats);
}

void TFrameECG::popupMenuShowing() {
    // Without a study a default state is used instead, because commands() needs one.
    const EcgPopupState state =
        study() ? commands().popupState(display_->state().selectedBeats, display_->state().selectedBeatId) : EcgPopupState{};
    miReclassifyClass_->setEnabled(state.reclassifyClass);
    miReclassifyBeat_->setEnabled(state.reclassifyBeat);
    miReclassifyBeat_->setTitle(state.plural ? _("Reclasificar latidos") : _("Reclasificar latido"));
    miDelete_->setEnabled(state.deleteBeat);
    miDelete_->setText(withKeyText(state.plural ? _("Falsos latidos") : _("Falso latido"), "Ctrl+D"));
    miUndelete_->setEnabled(state.restoreBeat);
    miUndelete_->setText(withKeyText(state.plural ? _("Recuperar latidos") : _("Recuperar latido"), "Ctrl+R"));
    // Must follow the enabling above: the new items copy their enabled state from
    // miReclassifyBeat_.
    fillReclassifyMenus();
    updateActions();
}

// Each item's data is its label's index in the list; the first six reclassify-beat items carry the
// basic types' shortcuts, bound to the strip so that they act while it has the focus, and only
// while the menu last left "Reclasificar latido" enabled.
void TFrameECG::fillReclassifyMenus() {
    for (QMenu* menu : {miReclassifyClass_, miReclassifyBeat_}) {
        // Deleting an item takes it off the strip too, with its shortcut.
        qDeleteAll(menu->actions());
    }
    // Without a study both submenus stay empty.
    if (!study()) return;
    const std::vector<std::string> labels = commands().labels();
    // Given to each beat item as well as the submenu, since a shortcut obeys its own action's
    // enabling.
    const bool beatItemsOn = miReclassifyBeat_->isEnabled();
    for (int index = 0; index < static_cast<int>(labels.size()); ++index) {
        const QString caption = QString::fromStdString(labels[static_cast<std::size_t>(index)]);
        QAction* classItem = miReclassifyClass_->addAction(caption);
        connect(classItem, &QAction::triggered, this, components::guardedSlot([this, index] {
                    const dialogs::WaitCursor hourglass;
                    // Starts from the current beat and reclassifies by class; the beat item below
                    // passes the whole selection. Both read the strip when triggered, so items
                    // filled earlier still act on the present selection.
                    commands().reclassifyClass(display_->state().selectedBeatId, index);
                }));
        QAction* beatItem = miReclassifyBeat_->addAction(caption);
        beatItem->setEnabled(beatItemsOn);
        connect(beatItem, &QAction::triggered, this, components::guardedSlot([this, index] {
                    const dialogs::WaitCursor hourglass;
                    commands().reclassifyBeats(display_->state().selectedBeats, index);
                }));
        // An empty key marks a label without a shortcut; its item can be reached through the menu
        // alone.
        if (const QKeySequence key = reclassifyKey(index); !key.isEmpty()) {
            beatItem->setShortcut(key);
            beatItem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // A shortcut of this context listens on the widgets its action has been added to, so
            // without this line the key would not work on the strip.
            display_->addAction(beatItem);
        }
    }
}

// Brings the RR actions and channel checks in line with the strip's current beat and visible
// channels. Without a study both RR actions are disabled, and the test of study() comes first so
// that commands() is not reached.
void TFrameECG::updateActions() {
    const int current = display_->state().selectedBeatId;
    ActionDeleteRR_->setEnabled(study() && commands().canDeleteRR(current));
    ActionRestoreRR_->setEnabled(study() && commands().canRestoreRR(current));
    for (int c = 0; c < 3; ++c) ActionChannel_[c]->setChecked(display_->control().getVisibleChannel(c));
}

void TFrameECG::toggleChannel(int channel) {
    components::LinearEcgControl& control = display_->control();
    // The new state is derived from the control and not from the action, whose check mark Qt has
    // already flipped before triggered arrives. The mark is then read back from the control, so it
    // shows what the strip really has.
    const bool shown = !control.getVisibleChannel(channel);
    control.setVisibleChannel(channel, shown);
    ActionChannel_[channel]->setChecked(control.getVisibleChannel(channel));
    log::Traza::getInstance().print(log::modules::GUI, "ECG.Canal %d:%s", channel + 1, shown ? "Visible" : "Oculto");
}

void TFrameECG::scaleChanged() {
    const std::string text = cbScale_->currentText().toStdString();
    logLine("ECG.Amplitud: '" + text + "'");
    // A text that gives no unit leaves both the strip's scale and the remembered text unchanged.
    if (const std::optional<double> unit = heightUnitOf(text)) {
        display_->control().setHeightUnit(*unit);
        settings_.amplitudeText = text;
    }
}

void TFrameECG::timeScaleChanged() {
    const std::string text = cbTimeScale_->currentText().toStdString();
    logLine("ECG.Frecuencia: '" + text + "'");
    if (const std::optional<double> unit = widthUnitOf(text)) display_->control().setWidthUnit(*unit);
}

void TFrameECG::showFilteredEcg(bool filtered) {
    // Remembered even without a study.
    settings_.filteredEcg = filtered;
    if (!study()) return;
    // Falls back to the plain recording when there is no filter. The strip gets a pointer; the
    // frame keeps ownership.
    display_->control().setSignal(filtered && displayFilter_ ? displayFilter_->getOutput() : recording_.get());
}

void TFrameECG::jumpToTime() {
    // displayText, unlike text(), keeps the mask's blanks and colon, so the positions of the
    // digits are preserved for jumpTarget.
    const std::string text = edJumpToTime_->displayText().toStdString();
    if (study() && study()->signal && study()->signal->getSamplingRate() > 0) {
        const signal::TSignal& recording = *study()->signal;
        // Length in seconds: 900,000 samples at 250 Hz give 3,600 s. The rate was checked to be
        // above zero before this division.
        const double recordingS = static_cast<double>(recording.getSampleCount()) / recording.getSamplingRate();
        components::LinearEcgControl& control = display_->control();
        const std::optional<EcgJump> jump =
            jumpTarget(text, edJumpToTime_->isModified(), control.state().startTime, recordingS, recordingStart());
        if (jump) {
            control.setStartTime(jump->startS);
            // jumpTarget is told whether the user has edited the text. Clearing the mark after a
            // successful jump lets it tell a repeated press on the same text from a newly typed
            // time; after an error the mark is left as it was.
            edJumpToTime_->setModified(false);
        } else {
            platform::prompts().showError(platform::tr("La hora ingresada no es válida"));
            edJumpToTime_->setFocus();
        }
    }
    // Logged whether or not the jump succeeded, and also without a study.
    logLine("ECG.Ir a horario: '" + text + "'");
}

void TFrameECG::saveEvent() {
    if (!study() || !study()->signal || !editor_) return;
    const signal::TSignal& recording = *study()->signal;
    const components::LinearEcgState& strip = display_->state();
    // A rate of zero gives a length of 0 s instead of a division by zero.
    const double recordingS =
        recording.getSamplingRate() > 0 ? static_cast<double>(recording.getSampleCount()) / recording.getSamplingRate() : 0.0;
    EventEditorFields fields =
        EcgStripCommands::eventProposal(strip.signalStart, strip.startTime, strip.visibleTime, recordingS);
    // A false result means the event is not wanted: nothing is saved and no signal goes out.
    if (!editor_(fields)) return;
    commands().saveEvent(fields, strip.signalStart);
    // Emitted after the save, so that listeners run once saveEvent has returned.
    emit newEvent();
}

// The strip selects the beat under a double click as under a single press; the frame asks for the
// beat's class once the strip has handled the click.
bool TFrameECG::eventFilter(QObject* watched, QEvent* event) {
    if (watched != display_ || event->type() != QEvent::MouseButtonDblClick || !study())
        return StudyFrame::eventFilter(watched, event);
    // The filter is taken off while the event is sent again, or this method would catch its own
    // event and recurse. sendEvent returns after the strip has handled the click, so the beat id
    // read below belongs to this click.
    display_->removeEventFilter(this);
    QCoreApplication::sendEvent(display_, event);
    display_->installEventFilter(this);
    selectedBeatId_ = display_->state().selectedBeatId;
    emit showBeatClass();
    // The strip has already had the event; returning true stops Qt from delivering it a second
    // time.
    return true;
}

} // namespace zazudi::views
