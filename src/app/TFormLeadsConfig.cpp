/*
 * Edits the lead names given to new studies and, when a study is open, the names of up to three of
 * its channels. configECGLeads() copies the channel names into LeadsSettings, the dialog's load()
 * shows them, and commit() collects the typed text for accept() to check and take over. The
 * defaults are stored as they are accepted, whereas the study's channels are renamed only after
 * the dialog has ended with OK. A refusal travels back as a box number, which commit() uses to put
 * the focus on the offending name.
 */
#include "app/TFormLeadsConfig.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/ModalRunner.h"
#include "signal/TChannel.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"

namespace zazudi::app {

namespace {

// These tables are indexed by channel from 0, in step with defaultLeads and the boxes, so their
// order decides which box goes to which stored key.
constexpr const char* kDefaultKeys[LeadsSettings::kChannels] = {"adquisition/lead1", "adquisition/lead2",
                                                                "adquisition/lead3"};
constexpr const char* kDefaultLines[LeadsSettings::kChannels] = {"Derivaciones de ECG.Nuevo estudio.Canal 1: '%s'",
                                                                 "Derivaciones de ECG.Nuevo estudio.Canal 2: '%s'",
                                                                 "Derivaciones de ECG.Nuevo estudio.Canal 3: '%s'"};
constexpr const char* kStudyLines[LeadsSettings::kChannels] = {"Derivaciones de ECG.Estudio abierto.Canal 1: '%s'",
                                                               "Derivaciones de ECG.Estudio abierto.Canal 2: '%s'",
                                                               "Derivaciones de ECG.Estudio abierto.Canal 3: '%s'"};
constexpr const char* kChannelNames[LeadsSettings::kChannels] = {"Canal 1", "Canal 2", "Canal 3"};

// Characters, not bytes: the names are kept in a one-byte code page.
std::size_t characters(const std::string& text) {
    // Skips UTF-8 continuation bytes, whose top two bits are 10, so a letter of two bytes such as
    // "Ñ" counts once. The cast to unsigned char keeps the mask independent of whether char is
    // signed.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

QStringList leadNames() {
    return {QStringLiteral("I"),   QStringLiteral("II"),  QStringLiteral("III"), QStringLiteral("aVR"),
            QStringLiteral("aVF"), QStringLiteral("aVL"), QStringLiteral("V1"),  QStringLiteral("V2"),
            QStringLiteral("V3"),  QStringLiteral("V4"),  QStringLiteral("V5"),  QStringLiteral("V6")};
}

// The list only offers suggestions: any text can be typed, and NoInsert keeps typed names from
// becoming new entries when Enter is pressed.
QComboBox* leadBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(leadNames());
    box->setMinimumContentsLength(12);
    return box;
}

} // namespace

const char* LeadsSettings::refusal(const std::string& name) {
    // An empty name is blank too, since all_of is true for an empty range. The unsigned comparison
    // keeps bytes of accented letters, negative as signed chars, from passing for blanks.
    const bool blank = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
    if (blank) return "Debe ingresar una derivación o nombre de canal.";
    // Exactly 19 characters are still accepted and 20 are refused; one separator is enough to
    // refuse a name of any length.
    if (name.find_first_of(";,") != std::string::npos || characters(name) > kMaxLeadName)
        return "El nombre de la derivación no puede tener más de 19 caracteres ni contener \";\" o \",\".";
    return nullptr;
}

void LeadsSettings::load() {
    for (int i = 0; i < kChannels; ++i) defaultLeads[i] = database_.getConfigValue(kDefaultKeys[i]);
    // currLeads is a working copy. studyLeads keeps the names it was given until accept() has
    // approved the replacements.
    currLeads = studyOpen ? studyLeads : std::vector<std::string>();
}

// Names are taken over one at a time, so a refusal does not undo the earlier ones. If the second
// default is blank, the first is already stored, 1 is returned, and neither the third default nor
// the study's names are looked at.
int LeadsSettings::accept() {
    for (int i = 0; i < kChannels; ++i) {
        if (const char* why = refusal(defaultLeads[i])) {
            refuse(why);
            return i;
        }
        database_.setConfigValue(kDefaultKeys[i], defaultLeads[i]);
        logLine(kDefaultLines[i], defaultLeads[i]);
    }
    if (studyOpen) {
        for (std::size_t i = 0; i < studyLeads.size(); ++i) {
            // A channel without a matching entry in currLeads counts as an empty name and is
            // therefore refused.
            const std::string name = i < currLeads.size() ? currLeads[i] : std::string();
            if (const char* why = refusal(name)) {
                refuse(why);
                // Offset by kChannels so that one number identifies either kind of box: the
                // study's second channel gives 3 + 1 = 4.
                return kChannels + static_cast<int>(i);
            }
            studyLeads[i] = name;
            // The index is capped at the last text, so a longer studyLeads would log its further
            // names under channel 3 and not read past the table.
            logLine(kStudyLines[std::min<std::size_t>(i, kChannels - 1)], name);
        }
    }
    logLine("Configuracion derivaciones de ECG - Aceptar");
    return kAccepted;
}

TFormLeadsConfig::TFormLeadsConfig(QWidget* parent, database::TZazudiDatabase& database)
    : SettingsDialog(parent, _("Derivaciones del ECG"), "FormLeadsConfig"), settings_(database) {
    auto* Panel1 = settingsPanel(this);
    auto* defaults = new QGridLayout(Panel1);
    auto* Panel2 = settingsPanel(this);
    auto* study = new QGridLayout(Panel2);
    for (int i = 0; i < LeadsSettings::kChannels; ++i) {
        defaults->addWidget(new QLabel(_(kChannelNames[i]), Panel1), i, 0);
        edDefaultLead[i] = leadBox(Panel1);
        defaults->addWidget(edDefaultLead[i], i, 1);
        lbCurrLead[i] = new QLabel(_(kChannelNames[i]), Panel2);
        edCurrLead[i] = leadBox(Panel2);
        study->addWidget(lbCurrLead[i], i, 0);
        study->addWidget(edCurrLead[i], i, 1);
    }
    for (QGridLayout* grid : {defaults, study}) grid->setColumnStretch(1, 1);
    lbCurrLeadHint = noteLabel(_("NOTA: Debe reabrir el estudio para que tenga efecto esta modicación"), Panel2);
    lbCurrLeadHint->setMinimumWidth(230);
    study->addWidget(lbCurrLeadHint, LeadsSettings::kChannels, 0, 1, 2);

    lbCurrLeads = boldLabel(_("Derivaciones del estudio activo"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(boldLabel(_("Derivaciones por defecto (para estudios nuevos)"), this));
    layout->addWidget(Panel1);
    layout->addWidget(lbCurrLeads);
    layout->addWidget(Panel2);
    layout->addLayout(buttonRow());
    // The dialog follows its layout's size hint, so it shrinks when load() hides the rows of
    // channels the study lacks.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormLeadsConfig::enableStudyLeads(bool enabled) {
    for (int i = 0; i < LeadsSettings::kChannels; ++i) {
        lbCurrLead[i]->setEnabled(enabled);
        edCurrLead[i]->setEnabled(enabled);
    }
    lbCurrLeadHint->setEnabled(enabled);
    lbCurrLeads->setEnabled(enabled);
}

void TFormLeadsConfig::load() {
    settings_.load();
    for (int i = 0; i < LeadsSettings::kChannels; ++i)
        edDefaultLead[i]->setEditText(QString::fromStdString(settings_.defaultLeads[i]));
    enableStudyLeads(settings_.studyOpen);
    // With a study open, only rows for its channels are shown, so a study of two channels hides
    // the third. Without one, the three rows stay visible but disabled and empty.
    const auto rows = settings_.studyOpen ? settings_.studyLeads.size() : std::size_t{LeadsSettings::kChannels};
    for (int i = 0; i < LeadsSettings::kChannels; ++i) {
        const auto index = static_cast<std::size_t>(i);
        lbCurrLead[i]->setVisible(index < rows);
        edCurrLead[i]->setVisible(index < rows);
        edCurrLead[i]->setEditText(index < settings_.currLeads.size() ? QString::fromStdString(settings_.currLeads[index])
                                                                      : QString());
    }
}

bool TFormLeadsConfig::commit() {
    for (int i = 0; i < LeadsSettings::kChannels; ++i) settings_.defaultLeads[i] = edDefaultLead[i]->currentText().toStdString();
    // Rebuilt with one name per study channel, which leaves out the hidden boxes; their empty text
    // would otherwise be read as names. Without a study nothing is added.
    settings_.currLeads.clear();
    for (std::size_t i = 0; i < settings_.studyLeads.size() && i < LeadsSettings::kChannels; ++i)
        settings_.currLeads.push_back(edCurrLead[i]->currentText().toStdString());
    const int refused = settings_.accept();
    if (refused == LeadsSettings::kAccepted) return true;
    // Undoes the offset used by accept(): 1 is the second default box, and 4 is the study box at
    // index 4 - 3 = 1.
    QComboBox* box = refused < LeadsSettings::kChannels ? edDefaultLead[refused] : edCurrLead[refused - LeadsSettings::kChannels];
    box->setFocus();
    if (box->lineEdit()) box->lineEdit()->selectAll();
    // False reports the refusal to the base dialog, after the whole text has been selected so that
    // typing replaces it.
    return false;
}

void configECGLeads(TFormLeadsConfig& dialog, database::TZazudiDatabase& database, study::TZazudiStudy* study) {
    LeadsSettings& settings = dialog.settings();
    // A missing study, a missing signal and a signal without channels all give 0, and the dialog
    // then serves the defaults alone. Channels beyond the third are neither shown nor renamed.
    const int channels =
        study && study->signal ? std::min(study->signal->getChannelCount(), LeadsSettings::kChannels) : 0;
    // studyOpen and studyLeads must be set before the dialog runs, because load() reads them to
    // fill the boxes. They are set anew here on every call, as the dialog's settings outlive a
    // single run.
    settings.studyOpen = channels > 0;
    settings.studyLeads.clear();
    for (int i = 0; i < channels; ++i) settings.studyLeads.emplace_back(study->signal->getChannel(i)->getName());
    // A refused OK may have taken some names already: they count only when the dialog ends with OK.
    if (dialogs::runModal(dialog) != QDialog::Accepted || channels == 0) return;
    // After OK, studyLeads holds the accepted names while the channels still have their old ones,
    // so comparing the two finds the changes. When nothing differs, the study is neither notified
    // nor saved.
    bool changed = false;
    for (int i = 0; i < channels; ++i)
        changed = changed || settings.studyLeads[static_cast<std::size_t>(i)] != study->signal->getChannel(i)->getName();
    if (!changed) return;
    for (int i = 0; i < channels; ++i) study->signal->getChannel(i)->setName(settings.studyLeads[static_cast<std::size_t>(i)]);
    // The displays read the recording through signals of their own, which take the channels again.
    study->signal->notifyChanged();
    // Saved last, once the channels carry their new names.
    database.saveStudy(*study);
}

} // namespace zazudi::app
