/*
 * Lets the user preview a recording with a mains filter, inverted or cleared channels, gains and
 * pacemaker marks, and copy it to an output signal. The controls pass each change to form_, which
 * holds the state and the options; showPreview, showGainFields and refresh then bring the strip,
 * the gain fields and the buttons in line with it. The study and then the output are set before a
 * showing, as runOn does. During the copy, progress lets the event queue run, so handlers can be
 * entered while form_.write is still active, and done refuses to close until it has ended.
 */
#include "dialogs/TFormPreProcess.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/Guarded.h"
#include "components/TLinearEcgDisplay.h"
#include "components/Translate.h"
#include "dialogs/FormParts.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/StripPreview.h"
#include "log/Traza.h"
#include "platform/Registry.h"
#include "platform/WindowPreferences.h"

namespace zazudi::dialogs {
namespace {

using Mains = workflow::PreProcessOptions::Mains;
using formParts::boldLabel;
using formParts::panel;

// Makes a new settings object over the current user's store for each use: the constructor reads
// the mains choice through it and done writes it back.
platform::RegistryIniFile settings() {
    return platform::RegistryIniFile(platform::RegistryStore::currentUser(), platform::WindowPreferences::kApplicationKey);
}

// The channel counts from 0, so 0 gives "Canal 1"; only 0 to 2 are valid, as nothing checks the
// index.
QString channelName(int channel) {
    static const char* const names[] = {"Canal 1", "Canal 2", "Canal 3"};
    return _(names[channel]);
}

// How often the copy lets the message queue run: often enough for a click to feel immediate.
constexpr qint64 kPumpIntervalMs = 20;

// A gain that is not a positive number: the field turns pink.
constexpr QRgb kInvalidGain = qRgb(255, 168, 211);

} // namespace

TFormPreProcess::TFormPreProcess(QWidget* parent, database::TZazudiDatabase& database)
    : QDialog(parent), database_(database) {
    setObjectName(QStringLiteral("FormPreProcess"));
    setWindowTitle(_("Pre-procesamiento de ECG"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    lbStatus = new QLabel(this);
    lbStatus->setWordWrap(true);
    gaugeProgress = new QProgressBar(this);
    gaugeProgress->setRange(0, 100);
    gaugeProgress->setFormat(QStringLiteral("%p%"));
    btStart = new QPushButton(_("Guardar"), this);
    btContinue = new QPushButton(_("Continuar"), this);
    btCancel = new QPushButton(_("Cancelar"), this);
    for (QPushButton* button : {btStart, btContinue, btCancel}) button->setAutoDefault(false);
    ecgDisplay = new components::TLinearEcgDisplay(this);
    ecgDisplay->setMinimumSize(617, 441);

    auto* filter = panel(this);
    checkDenoise = new QCheckBox(_("Filtrar señal"), filter);
    QFont bold = checkDenoise->font();
    bold.setBold(true);
    checkDenoise->setFont(bold);
    rbNotch50hz = new QRadioButton(_("50hz"), filter);
    rbNotch60hz = new QRadioButton(_("60hz"), filter);
    auto* filterLayout = new QVBoxLayout(filter);
    filterLayout->addWidget(checkDenoise);
    auto* mains = new QHBoxLayout;
    mains->addWidget(rbNotch50hz);
    mains->addWidget(rbNotch60hz);
    filterLayout->addLayout(mains);

    auto* pacemaker = panel(this);
    cbPacemaker = new QCheckBox(pacemaker);
    lbPacemaker = boldLabel(_("Análisis de marcapasos"), pacemaker);
    lbPacemaker->setWordWrap(true);
    lbPacemaker->setAlignment(Qt::AlignCenter);
    // A QLabel has no click signal, so eventFilter watches for the mouse release and makes the
    // text act like the box beside it.
    lbPacemaker->installEventFilter(this);
    auto* pacemakerLayout = new QHBoxLayout(pacemaker);
    pacemakerLayout->addWidget(cbPacemaker);
    pacemakerLayout->addWidget(lbPacemaker, 1);

    auto* invert = panel(this);
    auto* invertLayout = new QVBoxLayout(invert);
    invertLayout->addWidget(boldLabel(_("Invertir"), invert));
    auto* clear = panel(this);
    auto* clearLayout = new QVBoxLayout(clear);
    clearLayout->addWidget(boldLabel(_("Anular canal"), clear));
    auto* gain = panel(this);
    auto* gainLayout = new QGridLayout(gain);
    gainLayout->addWidget(boldLabel(_("Ganancia"), gain), 0, 0, 1, 3);
    btGainReset = new QToolButton(gain);
    btGainReset->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btGainReset->setToolTip(_("Revertir cambios"));
    gainLayout->addWidget(btGainReset, 0, 3, Qt::AlignRight);
    for (int c = 0; c < PreProcessForm::kChannels; ++c) {
        const auto index = static_cast<std::size_t>(c);
        checkInvert[index] = new QCheckBox(channelName(c), invert);
        invertLayout->addWidget(checkInvert[index]);
        checkClear[index] = new QCheckBox(channelName(c), clear);
        clearLayout->addWidget(checkClear[index]);
        auto* name = new QLabel(channelName(c), gain);
        auto* plusMinus = new QLabel(_("+/-"), gain);
        edCurrGainChannel[index] = new QLineEdit(gain);
        edCurrGainChannel[index]->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.000")));
        auto* unit = new QLabel(_("mV"), gain);
        // Row 0 holds the heading and the reset button, so channel 0 goes to row 1 and channel 2
        // to row 3.
        gainLayout->addWidget(name, c + 1, 0);
        gainLayout->addWidget(plusMinus, c + 1, 1);
        gainLayout->addWidget(edCurrGainChannel[index], c + 1, 2);
        gainLayout->addWidget(unit, c + 1, 3);
        // All six widgets of a channel are kept together so that showEvent can hide the channel as
        // a whole when the recording does not have it.
        channelWidgets_[index] = {checkInvert[index], checkClear[index], name, plusMinus, edCurrGainChannel[index], unit};
    }

    auto* status = new QHBoxLayout;
    status->addWidget(lbStatus, 1);
    status->addWidget(gaugeProgress);
    status->addWidget(btStart);
    status->addWidget(btContinue);
    status->addWidget(btCancel);
    auto* options = new QVBoxLayout;
    for (QWidget* group : {static_cast<QWidget*>(filter), static_cast<QWidget*>(pacemaker),
                           static_cast<QWidget*>(invert), static_cast<QWidget*>(clear), static_cast<QWidget*>(gain)}) {
        options->addWidget(group);
    }
    options->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(ecgDisplay, 1);
    body->addLayout(options);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(status);
    layout->addLayout(body, 1);
    resize(744 + 100, 507);

    // Done before the connections below, so checking a button runs no handler and form_ is told by
    // hand. If the stored choice is neither 50 nor 60 Hz, both buttons stay off and checkedMains
    // gives unset.
    const Mains stored = PreProcessForm::mainsFromSetting(
        settings().readString(PreProcessForm::kSection, PreProcessForm::kNotchFilterValue, "50hz"));
    rbNotch50hz->setChecked(stored == Mains::hz50);
    rbNotch60hz->setChecked(stored == Mains::hz60);
    form_.setMains(stored);

    connect(btStart, &QPushButton::clicked, this, components::guardedSlot([this] { btStartClick(); }));
    connect(btContinue, &QPushButton::clicked, this, components::guardedSlot([this] { btContinueClick(); }));
    connect(btCancel, &QPushButton::clicked, this, components::guardedSlot([this] { btCancelClick(); }));
    connect(btGainReset, &QToolButton::clicked, this, components::guardedSlot([this] { btGainResetClick(); }));
    connect(checkDenoise, &QCheckBox::toggled, this, components::guardedSlot([this](bool on) {
                // The box has already changed when setDenoise throws, so it is put back to the
                // option form_ holds. Its signals are blocked meanwhile, or this handler would run
                // again; the rethrow passes the error to the guard.
                try {
                    form_.setDenoise(on);
                } catch (...) {
                    // The box shows what the preview and the copy do.
                    const QSignalBlocker quiet(checkDenoise);
                    checkDenoise->setChecked(form_.options().denoise);
                    throw;
                }
                showPreview();
                refresh();
            }));
    for (QRadioButton* button : {rbNotch50hz, rbNotch60hz}) {
        connect(button, &QRadioButton::toggled, this, components::guardedSlot([this](bool on) {
                    // Going from 50 to 60 Hz toggles both buttons, one off and one on. Only the
                    // one going on acts, so the preview is set once per change.
                    if (!on) return;
                    form_.setMains(checkedMains());
                    showPreview();
                    refresh();
                }));
    }
    connect(cbPacemaker, &QCheckBox::toggled, this, components::guardedSlot([this](bool on) {
                form_.setPacemaker(on);
                showPreview();
                refresh();
            }));
    for (int c = 0; c < PreProcessForm::kChannels; ++c) {
        const auto index = static_cast<std::size_t>(c);
        connect(checkInvert[index], &QCheckBox::toggled, this, components::guardedSlot([this, c](bool on) {
                    form_.setInvert(c, on);
                    showPreview();
                    refresh();
                }));
        connect(checkClear[index], &QCheckBox::toggled, this, components::guardedSlot([this, c](bool on) {
                    form_.setClear(c, on);
                    showPreview();
                    refresh();
                }));
        // textEdited comes only from the user's typing, not from setText, so showGainFields can
        // write to the field without entering this handler again.
        connect(edCurrGainChannel[index], &QLineEdit::textEdited, this,
                components::guardedSlot([this, c](const QString& text) {
                    form_.setGainText(c, text.toStdString());
                    showGainFields();
                    // The strip keeps the signal it has and is only told of the change, unlike the
                    // options above, which set the signal anew through showPreview.
                    ecgDisplay->control().changed();
                }));
    }
}

// The display is a child widget, which Qt deletes only in the base destructor, after form_ is
// gone. Detaching here, while form_ still exists, keeps the strip from holding a signal that has
// been destroyed.
TFormPreProcess::~TFormPreProcess() { ecgDisplay->control().detach(); }

void TFormPreProcess::setStudy(study::TZazudiStudy* study) {
    // The preview lets go of the old chain before the new study discards it.
    ecgDisplay->control().detach();
    form_.setStudy(study);
}

void TFormPreProcess::setOutputSignal(signal::TSignal* output) {
    form_.setOutputSignal(output);
    showPreview();
}

// The study is set before the output, and both before the showing, which needs them. Afterwards
// the output pointer is dropped so that form_ does not keep the caller's signal beyond this call.
// The value returned is a PreProcessForm::Result as an int.
int TFormPreProcess::runOn(study::TZazudiStudy& study, signal::TSignal& output) {
    setStudy(&study);
    setOutputSignal(&output);
    const int result = runModal(*this);
    setOutputSignal(nullptr);
    return result;
}

Mains TFormPreProcess::checkedMains() const {
    if (rbNotch50hz->isChecked()) return Mains::hz50;
    if (rbNotch60hz->isChecked()) return Mains::hz60;
    // Reached when neither button is checked, as after a stored setting that matched neither
    // frequency.
    return Mains::unset;
}

void TFormPreProcess::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A failing showing closes the dialog; the error reaches the user through the guard.
    if (!components::guarded([this] {
            // The strip lets go of its signal before form_ goes back to its starting state.
            ecgDisplay->control().detach();
            form_.show();
            gaugeProgress->setValue(0);
            {
                // The form is already in its showing state; the boxes only follow it.
                std::vector<QSignalBlocker> quiet;
                // Each blocker lasts to the end of this scope. Without them every box that goes
                // off would run its toggled handler, setting the option and the preview once per
                // box.
                for (QCheckBox* box : {checkDenoise, cbPacemaker}) quiet.emplace_back(box);
                for (int c = 0; c < PreProcessForm::kChannels; ++c) {
                    quiet.emplace_back(checkInvert[static_cast<std::size_t>(c)]);
                    quiet.emplace_back(checkClear[static_cast<std::size_t>(c)]);
                }
                // The dialog can be shown again, so ticks left from an earlier showing are taken
                // out.
                checkDenoise->setChecked(false);
                cbPacemaker->setChecked(false);
                for (int c = 0; c < PreProcessForm::kChannels; ++c) {
                    checkInvert[static_cast<std::size_t>(c)]->setChecked(false);
                    checkClear[static_cast<std::size_t>(c)]->setChecked(false);
                }
            }
            for (int c = 0; c < PreProcessForm::kChannels; ++c) {
                for (QWidget* widget : channelWidgets_[static_cast<std::size_t>(c)]) {
                    // With two channels, c = 0 and 1 stay visible and c = 2 is hidden, because 2 <
                    // 2 is false.
                    widget->setVisible(c < form_.channelCount());
                }
            }
            stripPreview::applySelectedColours(ecgDisplay->control(), database_);
            // The study is dereferenced here, so setStudy must have been given one before the
            // dialog is shown.
            stripPreview::showRecordingClock(ecgDisplay->control(), *form_.getStudy());
            showPreview();
            // The preview marks no pulses until the box is ticked.
            ecgDisplay->control().setPacemakerFinder(nullptr);
            showGainFields();
            refresh();
        })) {
        // The modal caller gets the cancel result, just as if the user had cancelled.
        done(static_cast<int>(PreProcessForm::Result::cancel));
    }
}

// Signal and finder are taken from form_ together, so the marks belong to the signal on the strip.
// Call this after any option that can change either of them.
void TFormPreProcess::showPreview() {
    components::LinearEcgControl& strip = ecgDisplay->control();
    strip.setSignal(form_.previewSignal());
    strip.setPacemakerFinder(form_.previewFinder());
}

void TFormPreProcess::showGainFields() {
    for (int c = 0; c < PreProcessForm::kChannels; ++c) {
        QLineEdit* field = edCurrGainChannel[static_cast<std::size_t>(c)];
        const QString text = QString::fromStdString(form_.gainFieldText(c));
        // setText moves the cursor to the end, so the field is written only when its text differs;
        // otherwise typing in the middle of a number would throw the cursor out of place.
        if (field->text() != text) field->setText(text);
        QPalette palette = field->palette();
        // The normal colour comes from the application's palette, since the field's own palette
        // may still hold the pink of an earlier invalid text.
        palette.setColor(QPalette::Base, form_.gainFieldValid(c) ? QApplication::palette().color(QPalette::Base)
                                                                 : QColor(kInvalidGain));
        field->setPalette(palette);
    }
}

// Sets the controls from form_ alone. In the ready state saving and continuing are on and
// cancelling is off; while writing only cancelling is on; in any other state continuing and
// cancelling are on. The gain fields are left alone, so they can be edited during a copy as well.
void TFormPreProcess::refresh() {
    const PreProcessForm::State state = form_.state();
    lbStatus->setText(_(form_.statusText()));
    btStart->setEnabled(state == PreProcessForm::State::ready);
    btContinue->setEnabled(state != PreProcessForm::State::writing);
    btCancel->setEnabled(state != PreProcessForm::State::ready);
    const bool options = form_.optionsEnabled();
    const bool filters = form_.denoiseAvailable();
    checkDenoise->setEnabled(options && filters);
    checkDenoise->setToolTip(filters ? QString() : _("El filtro de red es para grabaciones de 100 y 250 Hz."));
    // The choice of frequency matters only with the filter on. This reads the box itself, so a
    // handler that sets the box back must do so before calling refresh.
    rbNotch50hz->setEnabled(options && checkDenoise->isChecked());
    rbNotch60hz->setEnabled(options && checkDenoise->isChecked());
    for (std::size_t c = 0; c < checkInvert.size(); ++c) {
        checkInvert[c]->setEnabled(options);
        checkClear[c]->setEnabled(options);
    }
    const bool pacemaker = form_.pacemakerAllowed();
    cbPacemaker->setEnabled(pacemaker);
    lbPacemaker->setEnabled(pacemaker);
}

void TFormPreProcess::btStartClick() {
    // A click can also arrive through progress while a copy runs, and this test keeps a second
    // copy from starting inside the first.
    if (form_.state() != PreProcessForm::State::ready) return;
    gaugeProgress->setValue(0);
    bool written = false;
    {
        // The state is writing for the whole copy; refresh shows it before the first block.
        struct Writing {
            TFormPreProcess& dialog;
            // Runs at the end of the enclosing block, also when an exception leaves it, so the
            // controls show the state form_ has after the copy before the result is looked at.
            ~Writing() { dialog.refresh(); }
        } writing{*this};
        // form_ is still in the ready state here and refresh would leave the options on, so the
        // look of a running copy is set by hand. The pacemaker box is not among the controls
        // turned off.
        lbStatus->setText(_("Procesando...  (presione <Cancelar> para detener)"));
        btStart->setEnabled(false);
        btContinue->setEnabled(false);
        btCancel->setEnabled(true);
        for (QWidget* option : std::initializer_list<QWidget*>{checkDenoise, rbNotch50hz, rbNotch60hz}) {
            option->setEnabled(false);
        }
        for (std::size_t c = 0; c < checkInvert.size(); ++c) {
            checkInvert[c]->setEnabled(false);
            checkClear[c]->setEnabled(false);
        }
        // An invalid timer makes the first call of progress run the queue at once, whatever an
        // earlier copy left in it.
        sincePump_.invalidate();
        // The dialog passes itself as the receiver of progress. The guard returns false when the
        // write threw.
        written = components::guarded([this] { form_.write(this); });
    }
    // A failed or cancelled copy closes the dialog with cancel. After a completed one it stays
    // open, and the user leaves it with the continue button.
    if (!written || form_.finishResult() == PreProcessForm::Result::cancel) {
        done(static_cast<int>(PreProcessForm::Result::cancel));
    }
}

void TFormPreProcess::progress(int percent) {
    gaugeProgress->setValue(percent);
    // "Cancelar", the close box, the pacemaker box and the gain fields act here, between blocks. A
    // block takes far less than the interval, and a pass of the queue after each would cost the
    // copy a fifth of its time; the first block always lets the queue run.
    if (sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs) return;
    // Handlers of this dialog can run inside this call, with form_.write still on the stack. That
    // is why btStartClick, btContinueClick and done test the state before they act.
    QApplication::processEvents();
    // Started after the queue has run, so the time spent in handlers does not count. If a pass
    // ends at 100 ms, a call at 119 ms returns at once and one at 120 ms runs the queue again.
    sincePump_.start();
}

void TFormPreProcess::btContinueClick() {
    // Continuing has to wait for the copy to end, since done would turn the close into a cancel
    // request.
    if (isBusy()) return;
    done(static_cast<int>(form_.continueResult()));
}

void TFormPreProcess::btCancelClick() { reject(); }

void TFormPreProcess::btGainResetClick() {
    form_.resetGains();
    // The fields are written from form_ again, which also takes away the pink of an invalid text
    // once its gain is valid.
    showGainFields();
    ecgDisplay->control().changed();
}

// The cancel button, the close box and QDialog's Escape key all meet here. form_ decides: none
// leaves the dialog open, any other result closes it through done.
void TFormPreProcess::reject() {
    const PreProcessForm::Result result = form_.cancelRequested();
    if (result != PreProcessForm::Result::none) done(static_cast<int>(result));
}

void TFormPreProcess::closeEvent(QCloseEvent* event) {
    // The close box of a hidden dialog never reaches reject(); this one must, to stop a copy.
    event->ignore();
    // The ignored event leaves the window as it is, so whether it closes depends only on reject().
    reject();
}

bool TFormPreProcess::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbPacemaker && event->type() == QEvent::MouseButtonRelease && cbPacemaker->isEnabled()) {
        // toggle() emits toggled just as a click on the box does, so the option, the preview and
        // the buttons follow. A disabled box is left alone by the test above.
        cbPacemaker->toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormPreProcess::done(int result) {
    if (isBusy()) {
        // Nothing may close the dialog under its copy: the close waits for the block in hand.
        form_.cancelRequested();
        return;
    }
    // The strip is detached before form_ closes, so that it does not hold a signal form_ may give
    // up there.
    ecgDisplay->control().detach();
    form_.close();
    // The mains choice is kept for the next dialog. A failed write to the settings is caught here
    // and does not stop the dialog from closing.
    components::guarded([this] {
        settings().writeString(PreProcessForm::kSection, PreProcessForm::kNotchFilterValue,
                               PreProcessForm::settingOfMains(checkedMains()));
    });
    // Comes last, because it ends the modal run and the caller goes on with the result.
    QDialog::done(result);
}

} // namespace zazudi::dialogs
