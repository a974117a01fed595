/*
 * Edits the ECG gains: the one kept in the configuration for new studies and those of the open
 * study's channels. configECGGain copies each channel's maximum into channelGain and runs the
 * dialog. The dialog's load turns the gains into texts, and its commit hands the typed texts to
 * GainSettings::accept. Accept writes the new-study settings itself but only replaces channelGain,
 * so the channels change back in configECGGain once the dialog is accepted. channelGain must
 * therefore be filled before the dialog loads, since its size also decides which rows are shown
 * and read.
 */
#include "app/TFormGainConfig.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "database/ChannelLists.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/ModalRunner.h"
#include "platform/FormatFloat.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/TypedNumber.h"
#include "signal/TChannel.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"

namespace zazudi::app {

namespace {

constexpr const char* kUserDefinedKey = "adquisition/userDefinedECGGain";
constexpr const char* kGainKey = "adquisition/ECGGain";
constexpr const char* kChannelLines[3] = {"Ganacia.Estudio abierto.Canal 1 '%s'", "Ganacia.Estudio abierto.Canal 2 '%s'",
                                          "Ganacia.Estudio abierto.Canal 3 '%s'"};
constexpr const char* kPositiveNumber = "Debe ingresar un valor numérico positivo.";
// The arrays of controls in the class, the log lines above and the captions in the constructor are
// all sized for this number, so they change together.
constexpr int kMaxChannels = 3;

// A gain as its edit shows it: two decimals in the user's number format.
std::string shownGain(double millivolts) { return platform::formatFloat("0.00", millivolts); }

} // namespace

// Three checks in turn, each with its own message: the text reads as a number, the number is
// positive, and the database can store it. A refused text gives nullopt after the user has been
// told, so callers only have to stop.
std::optional<double> GainSettings::typedGain(const std::string& text) {
    const platform::TypedNumber read = platform::readTypedNumber(text);
    if (!read.value) {
        refuseWith(platform::typedNumberMessage(text, read.problem));
        return std::nullopt;
    }
    // Written as a negated comparison so that a NaN, which compares false with everything, is
    // refused too.
    if (!(*read.value > 0.0)) {
        refuse(kPositiveNumber);
        return std::nullopt;
    }
    if (!database::isStorableGain(*read.value)) {
        refuseWith(platform::trWith("La ganancia debe estar entre %s y %s milivolts, con dos decimales como máximo.",
                                    {shownGain(database::kLowestGainMv), shownGain(database::kHighestGainMv)}));
        return std::nullopt;
    }
    return read.value;
}

// Reads channelGain without changing it. The new-study text stays empty when the flag scans as 0,
// even if a gain is still stored under its key.
void GainSettings::load() {
    userGain = platform::scanInt(database_.getConfigValue(kUserDefinedKey)) != 0;
    defaultGain = userGain ? shownGain(platform::finiteDecimal(database_.getConfigValue(kGainKey))) : std::string();
    channelTexts.clear();
    for (const double gain : channelGain) channelTexts.push_back(shownGain(gain));
}

// The new-study part is written before the channels are looked at, so a refusal at a channel
// leaves that setting already changed.
int GainSettings::accept() {
    if (userGain) {
        logLine("Ganancia del ECG.Nuevo estudio.Definida por el usuario");
        logLine("Ganacia para nuevos estudios '%s'", defaultGain);
        const std::optional<double> gain = typedGain(defaultGain);
        // Leaves before either key is written: the flag is not set to 1 without a gain that passed
        // the checks.
        if (!gain) return kDefaultGain;
        database_.setConfigValue(kUserDefinedKey, "1");
        // Kept with a point, whatever the user's format, so that every reader takes the same value.
        database_.setConfigValue(kGainKey, platform::formatFixed(*gain, 2));
    } else {
        // Just the flag changes; a gain stored earlier stays under its key, and load passes over
        // it while the flag is 0.
        database_.setConfigValue(kUserDefinedKey, "0");
        logLine("Ganancia del ECG.Nuevo estudio.Predeterminada");
    }
    // The gains are gathered apart and replace channelGain when all have passed. With texts for
    // three channels and the second refused, the result is 1 and channelGain still holds the three
    // old values.
    std::vector<double> gains;
    for (std::size_t i = 0; i < channelGain.size(); ++i) {
        const std::string& text = i < channelTexts.size() ? channelTexts[i] : std::string();
        // The index is held to the last log line, so a fourth entry would be logged with the third
        // one's text instead of reading past the array.
        logLine(kChannelLines[std::min<std::size_t>(i, kMaxChannels - 1)], text);
        const std::optional<double> gain = typedGain(text);
        if (!gain) return static_cast<int>(i);
        gains.push_back(*gain);
    }
    channelGain = gains;
    logLine("Ganancia del ECG - Aceptar");
    return kAccepted;
}

TFormGainConfig::TFormGainConfig(QWidget* parent, database::TZazudiDatabase& database)
    : SettingsDialog(parent, _("Ganancia del ECG"), "FormGainConfig"), settings_(database) {
    auto* Panel1 = settingsPanel(this);
    rbDeviceGain = new QRadioButton(_("Utilizar ganancia predeterminada del dispositivo"), Panel1);
    rbUserGain = new QRadioButton(_("Utilizar ganancia definida por el usuario"), Panel1);
    lbDefaultGainSign = new QLabel(QStringLiteral("+/-"), Panel1);
    edDefaultGain = new QLineEdit(Panel1);
    edDefaultGain->setMaxLength(255);
    lbDefaultGainUnits = new QLabel(_("milivolts"), Panel1);
    auto* defaults = new QGridLayout(Panel1);
    defaults->addWidget(rbDeviceGain, 0, 0, 1, 4);
    defaults->addWidget(rbUserGain, 1, 0, 1, 4);
    defaults->addWidget(lbDefaultGainSign, 2, 1);
    defaults->addWidget(edDefaultGain, 2, 2);
    defaults->addWidget(lbDefaultGainUnits, 2, 3);
    // The empty first column indents the gain row by 16 pixels under the radio buttons.
    defaults->setColumnMinimumWidth(0, 16);
    defaults->setColumnStretch(4, 1);

    auto* Panel2 = settingsPanel(this);
    auto* study = new QGridLayout(Panel2);
    const char* channelNames[kMaxChannels] = {"Canal 1", "Canal 2", "Canal 3"};
    for (int i = 0; i < kMaxChannels; ++i) {
        lbCurrGainChannel[i] = new QLabel(_(channelNames[i]), Panel2);
        lbCurrGainSignChannel[i] = new QLabel(QStringLiteral("+/-"), Panel2);
        edCurrGainChannel[i] = new QLineEdit(Panel2);
        edCurrGainChannel[i]->setMaxLength(255);
        lbCurrGainUnitsChannel[i] = new QLabel(_("milivolts"), Panel2);
        study->addWidget(lbCurrGainChannel[i], i, 0);
        study->addWidget(lbCurrGainSignChannel[i], i, 1);
        study->addWidget(edCurrGainChannel[i], i, 2);
        study->addWidget(lbCurrGainUnitsChannel[i], i, 3);
    }
    lbCurrGainHint = noteLabel(_("NOTA: Debe reabrir el estudio para que tenga efecto esta modicación"), Panel2);
    study->addWidget(lbCurrGainHint, kMaxChannels, 0, 1, 5);
    study->setColumnStretch(4, 1);

    lbCurrGain = boldLabel(_("Ganancia del estudio activo"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(boldLabel(_("Ganancia por defecto (para estudios nuevos)"), this));
    layout->addWidget(Panel1);
    layout->addWidget(lbCurrGain);
    layout->addWidget(Panel2);
    layout->addLayout(buttonRow());
    // The dialog keeps to its layout's size hint, so it shrinks when load hides the rows of absent
    // channels.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Measured once Panel1 has its controls and layout, as the hint depends on them.
    lbCurrGainHint->setMinimumWidth(Panel1->sizeHint().width() - 20);

    // clicked comes from the user and not from setChecked, which is why load enables the gain row
    // itself.
    connect(rbDeviceGain, &QRadioButton::clicked, this, components::guardedSlot([this] { rbDeviceGainClick(); }));
    connect(rbUserGain, &QRadioButton::clicked, this, components::guardedSlot([this] { rbUserGainClick(); }));
}

void TFormGainConfig::rbDeviceGainClick() { enableDefaultGain(false); }

void TFormGainConfig::rbUserGainClick() {
    enableDefaultGain(true);
    edDefaultGain->setFocus();
}

// The text stays in the edit when it is disabled; commit still reads it, but accept ignores it
// while the device gain is chosen.
void TFormGainConfig::enableDefaultGain(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{edDefaultGain, lbDefaultGainSign, lbDefaultGainUnits})
        control->setEnabled(enabled);
}

void TFormGainConfig::enableStudyGain(bool enabled) {
    lbCurrGain->setEnabled(enabled);
    for (int i = 0; i < kMaxChannels; ++i) {
        for (QWidget* control : std::initializer_list<QWidget*>{lbCurrGainChannel[i], lbCurrGainSignChannel[i],
                                                                edCurrGainChannel[i], lbCurrGainUnitsChannel[i]})
            control->setEnabled(enabled);
    }
    lbCurrGainHint->setEnabled(enabled);
}

void TFormGainConfig::load() {
    settings_.load();
    rbUserGain->setChecked(settings_.userGain);
    rbDeviceGain->setChecked(!settings_.userGain);
    edDefaultGain->setText(QString::fromStdString(settings_.defaultGain));
    enableDefaultGain(settings_.userGain);
    if (settings_.userGain) edDefaultGain->setFocus();
    // With two channels rows is 2 and the third row is hidden; with no study rows is 3 and all
    // stay visible, blank and disabled.
    const bool studyOpen = !settings_.channelGain.empty();
    enableStudyGain(studyOpen);
    // Rows only for the study's channels; without a study the three rows stand empty and disabled.
    const int rows = studyOpen ? static_cast<int>(settings_.channelGain.size()) : kMaxChannels;
    for (int i = 0; i < kMaxChannels; ++i) {
        const bool shown = i < rows;
        for (QWidget* control : std::initializer_list<QWidget*>{lbCurrGainChannel[i], lbCurrGainSignChannel[i],
                                                                edCurrGainChannel[i], lbCurrGainUnitsChannel[i]})
            control->setVisible(shown);
        const auto index = static_cast<std::size_t>(i);
        edCurrGainChannel[i]->setText(studyOpen && index < settings_.channelTexts.size()
                                          ? QString::fromStdString(settings_.channelTexts[index])
                                          : QString());
    }
}

// Reads one edit per entry of channelGain, so that vector must not hold more entries than there
// are edits; configECGGain caps it.
bool TFormGainConfig::commit() {
    settings_.userGain = rbUserGain->isChecked();
    settings_.defaultGain = edDefaultGain->text().toStdString();
    settings_.channelTexts.clear();
    for (std::size_t i = 0; i < settings_.channelGain.size(); ++i)
        settings_.channelTexts.push_back(edCurrGainChannel[i]->text().toStdString());
    const int refused = settings_.accept();
    if (refused == GainSettings::kAccepted) return true;
    // kAccepted has been dealt with above, so what is left is -1 for the new-study edit or an
    // index from 0 that picks the channel's edit.
    QLineEdit* edit = refused == GainSettings::kDefaultGain ? edDefaultGain : edCurrGainChannel[refused];
    edit->selectAll();
    edit->setFocus();
    return false;
}

void configECGGain(TFormGainConfig& dialog, database::TZazudiDatabase& database, study::TZazudiStudy* study) {
    GainSettings& settings = dialog.settings();
    settings.channelGain.clear();
    // A missing study or signal counts as zero channels, which load takes as no study open.
    const int channels = study && study->signal ? std::min(study->signal->getChannelCount(), kMaxChannels) : 0;
    for (int i = 0; i < channels; ++i) settings.channelGain.push_back(study->signal->getChannel(i)->getMaximum());
    const int result = dialogs::runModal(dialog);
    // Without channels there is nothing more to do after OK: accept has already written the
    // new-study setting.
    if (channels == 0 || result != QDialog::Accepted) return;
    // accept leaves one gain per entry, so the indexes still match the channels. The study pointer
    // is used again here and must outlive the modal run.
    for (int i = 0; i < channels; ++i) {
        const double gain = settings.channelGain[static_cast<std::size_t>(i)];
        // The gain is half of a symmetric range: 2.5 sets the channel to -2.5 to 2.5, and its
        // maximum is read back as the gain next time.
        study->signal->getChannel(i)->setRange(-gain, gain);
    }
    // The displays read the recording through signals of their own, which take the channels again.
    study->signal->notifyChanged();
    // Saved after all the ranges are set, so the study is written once with the whole change.
    database.saveStudy(*study);
}

} // namespace zazudi::app
