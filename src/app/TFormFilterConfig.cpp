/*
 * Lets the user switch the removal of baseline drift and one noise filter on or off for the ECG
 * display, and keeps the choice in two settings of the database. FilterSettings translates between
 * the stored words and its fields, and the dialog copies those fields to its controls in load and
 * back in commit. A switched-on filter needs a type: without one accept refuses, commit returns
 * false and the dialog stays unaccepted.
 */
#include "app/TFormFilterConfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/ModalRunner.h"

namespace zazudi::app {

void FilterSettings::load() {
    // Only "yes" switches it on; a missing or different value counts as off.
    baseline = database_.getConfigValue("filter/baseline") == "yes";
    const std::string stored = database_.getConfigValue("filter/noise");
    filter = true;
    if (stored == "notch50hz") {
        noise = Noise::Notch50hz;
    } else if (stored == "notch60hz") {
        noise = Noise::Notch60hz;
    } else if (stored == "lowpass35hz") {
        noise = Noise::Lowpass35hz;
    } else {
        // A word other than the three names, such as the "no" that accept writes, means no filter.
        // noise is not touched here and keeps its earlier value.
        filter = false;
    }
}

bool FilterSettings::accept() {
    database_.setConfigValue("filter/baseline", baseline ? "yes" : "no");
    logLine(baseline ? "Filtros de ECG.Linea de base:Activo" : "Filtros de ECG.Linea de base:Desactivo");
    logLine(filter ? "Filtros de ECG:Activo" : "Filtros de ECG:Desactivo");
    if (filter) {
        switch (noise) {
        case Noise::Notch50hz:
            database_.setConfigValue("filter/noise", "notch50hz");
            logLine("Filtros de ECG.Notch50Hz Activo");
            break;
        case Noise::Notch60hz:
            database_.setConfigValue("filter/noise", "notch60hz");
            logLine("Filtros de ECG.Notch60Hz Activo");
            break;
        case Noise::Lowpass35hz:
            database_.setConfigValue("filter/noise", "lowpass35hz");
            logLine("Filtros de ECG.PasaBajos35Hz Activo");
            break;
        // The filter is on but no type is selected. The stored noise setting is left as it was,
        // and false sends the user back to the dialog.
        case Noise::None:
            refuse("Debe seleccionar un tipo de filtro");
            return false;
        }
    } else {
        // "no" replaces the name of the type, so the type selected before switching off is not
        // remembered in the settings.
        database_.setConfigValue("filter/noise", "no");
    }
    logLine("Filtros de ECG.Aceptar");
    return true;
}

TFormFilterConfig::TFormFilterConfig(QWidget* parent, database::TZazudiDatabase& database)
    : SettingsDialog(parent, _("Filtros de ECG"), "FormFilterConfig"), settings_(database) {
    auto* Panel1 = settingsPanel(this);
    checkBaseline = new QCheckBox(_("Eliminar movimiento de linea de base"), Panel1);
    (new QVBoxLayout(Panel1))->addWidget(checkBaseline);

    auto* Panel2 = settingsPanel(this);
    checkFilter = new QCheckBox(_("Filtrar señal"), Panel2);
    rbNotch50hz = new QRadioButton(_("50 Hz"), Panel2);
    rbNotch60hz = new QRadioButton(_("60 Hz"), Panel2);
    rbLowpass35hz = new QRadioButton(_("< 35 Hz"), Panel2);
    // One group that may also have none selected, as the dialog starts.
    noiseGroup_ = new QButtonGroup(this);
    for (QRadioButton* button : {rbNotch50hz, rbNotch60hz, rbLowpass35hz}) {
        // Radio buttons with the same parent exclude each other by themselves, which would keep
        // one selected even with the group's rule lifted. Turning this off leaves the group in
        // sole charge, so load can clear all three.
        button->setAutoExclusive(false);
        noiseGroup_->addButton(button);
    }
    noiseGroup_->setExclusive(true);
    auto* noise = new QGridLayout(Panel2);
    noise->addWidget(checkFilter, 0, 0, 1, 2);
    noise->addWidget(rbNotch50hz, 1, 1);
    noise->addWidget(rbNotch60hz, 2, 1);
    noise->addWidget(rbLowpass35hz, 3, 1);
    noise->setColumnMinimumWidth(0, 16);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(boldLabel(_("Filtros de visualización del ECG"), this));
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    auto* note = noteLabel(_("NOTA: Los cambios tomarán efecto la próxima vez que abra un estudio."), this);
    note->setMinimumWidth(260);
    layout->addWidget(note);
    layout->addLayout(buttonRow());
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(checkFilter, &QCheckBox::toggled, this, components::guardedSlot([this] { checkFilterClick(); }));
    // toggled is sent only when the state changes, so the radio buttons are matched to the initial
    // state here.
    checkFilterClick();
}

void TFormFilterConfig::checkFilterClick() {
    for (QRadioButton* button : {rbNotch50hz, rbNotch60hz, rbLowpass35hz}) button->setEnabled(checkFilter->isChecked());
}

void TFormFilterConfig::load() {
    settings_.load();
    checkBaseline->setChecked(settings_.baseline);
    checkFilter->setChecked(settings_.filter);
    // An exclusive group would keep a selection the dialog must clear.
    noiseGroup_->setExclusive(false);
    rbNotch50hz->setChecked(settings_.noise == FilterSettings::Noise::Notch50hz);
    rbNotch60hz->setChecked(settings_.noise == FilterSettings::Noise::Notch60hz);
    rbLowpass35hz->setChecked(settings_.noise == FilterSettings::Noise::Lowpass35hz);
    noiseGroup_->setExclusive(true);
    // Needed when the check box already had the loaded state, as then no toggled signal has
    // updated the radio buttons.
    checkFilterClick();
}

bool TFormFilterConfig::commit() {
    settings_.baseline = checkBaseline->isChecked();
    settings_.filter = checkFilter->isChecked();
    // The group allows at most one selected button, so the order of the tests does not matter;
    // None results when none is selected.
    settings_.noise = rbNotch50hz->isChecked()   ? FilterSettings::Noise::Notch50hz
                      : rbNotch60hz->isChecked() ? FilterSettings::Noise::Notch60hz
                      : rbLowpass35hz->isChecked() ? FilterSettings::Noise::Lowpass35hz
                                                   : FilterSettings::Noise::None;
    if (settings_.accept()) return true;
    // Puts the user at the first of the types after the refusal.
    rbNotch50hz->setFocus();
    return false;
}

void configFilter(TFormFilterConfig& dialog) { dialogs::runModal(dialog); }

} // namespace zazudi::app
