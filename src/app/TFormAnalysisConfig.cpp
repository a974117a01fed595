/*
 * Edits nine analysis parameters in two groups: the defaults for new studies, kept in the
 * database, and the values of the open study. configAnalysis hands the study's values to
 * AnalysisSettings and runs the dialog; load turns stored values into field texts, and commit
 * passes the texts back to accept, which checks, stores and logs them row by row. The study itself
 * is written only after the dialog was accepted. One row number ties together keys, log lines,
 * texts and edit fields.
 */
#include "app/TFormAnalysisConfig.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QVBoxLayout>

#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/ModalRunner.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/TypedNumber.h"
#include "study/TZazudiStudy.h"
#include "workflow/AnalysisParameters.h"

namespace zazudi::app {

namespace {

// studyKey is the key in the study's analysisParams; the two lines are log formats whose %s takes
// the checked value.
struct Row {
    const char* studyKey;
    const char* settingLine;
    const char* studyLine;
};

// The row order is shared with kSettingKeys and with the fields that group() makes: rows 0 to 4
// are numbers, rows 5 to 8 times. A row moved here must move in all three.
constexpr std::array<Row, AnalysisSettings::kParameters> kRows = {{
    {"arrhythmia/tachycardiaBPMLimit", "Parametros de analisis.Taquicardia.Nuevo estudio: '%s' bpm",
     "Parametros de analisis.Taquicardia.Estudio abiero: '%s' bpm"},
    {"arrhythmia/bradycardiaBPMLimit", "Parametros de analisis.Bradicardias.Nuevo estudio: '%s' bpm",
     "Parametros de analisis.Bradicardia.Estudio abierto: '%s' bpm"},
    {"arrhythmia/pauseInterval", "Parametros de analisis.Pausas.Nuevo estudio: '%s' seg",
     "Parametros de analisis.Pausas.Estudio abierto: '%s'"},
    {"ST/depressionLimit", "Parametros de analisis.Eventos Depresion ST.Nuevo estudio: '%s' mm",
     "Parametros de analisis.Eventos ST depresion.Estudio abierto: '%s' mm"},
    {"ST/elevationLimit", "Parametros de analisis.Eventos Elevacion ST.Nuevo estudio: '%s' mm",
     "Parametros de analisis.Eventos ST elevacion.Estudio abierto: '%s' mm"},
    {"HRV/awakeStartTime", "Parametros de analisis.HRV Vigilia Comienzo.Nuevo estudio: '%s'",
     "Parametros de analisis.HRV Vigilia Comienzo.Estudio abierto: '%s'"},
    {"HRV/awakeEndTime", "Parametros de analisis.HRV Vigilia Fin.Nuevo estudio: '%s'",
     "Parametros de analisis.HRV Vigilia Fin.Estudio Abierto: '%s'"},
    {"HRV/asleepStartTime", "Parametros de analisis.HRV Sueño Comienzo.Nuevo estudio: '%s'",
     "Parametros de analisis.HRV Sueño Comeinzo.Estudio Abierto: '%s'"},
    {"HRV/asleepEndTime", "Parametros de analisis.HRV Sueño Fin.Nuevo estudio: '%s'",
     "Parametros de analisis.HRV Sueño Fin.Estudio abierto: '%s'"},
}};

// Same rows as kRows; each key is the study key with "analysis/" in front.
constexpr std::array<const char*, AnalysisSettings::kParameters> kSettingKeys = {
    "analysis/arrhythmia/tachycardiaBPMLimit", "analysis/arrhythmia/bradycardiaBPMLimit",
    "analysis/arrhythmia/pauseInterval",       "analysis/ST/depressionLimit",
    "analysis/ST/elevationLimit",              "analysis/HRV/awakeStartTime",
    "analysis/HRV/awakeEndTime",               "analysis/HRV/asleepStartTime",
    "analysis/HRV/asleepEndTime"};

// Kept untranslated here and passed through tr at each refusal, so the message follows the
// language in use then.
constexpr const char* kPositive = "Debe ingresar un valor numérico positivo.";
constexpr const char* kTime = "Debe ingresar una hora válida (hh:mm).";

QLineEdit* numberEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(AnalysisSettings::kMaxText);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    return edit;
}

QLineEdit* timeEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // The first hour digit may stay blank; the other three and the colon are always there.
    edit->setInputMask(QStringLiteral("09:99;_"));
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16);
    return edit;
}

} // namespace

// at() throws std::out_of_range for a row past the table.
const char* AnalysisSettings::settingKey(std::size_t row) { return kSettingKeys.at(row); }
const char* AnalysisSettings::studyKey(std::size_t row) { return kRows.at(row).studyKey; }

AnalysisSettings::Checked AnalysisSettings::checkedNumber(const std::string& text) {
    const platform::TypedNumber read = platform::readTypedNumber(text);
    if (!read.value) return {std::nullopt, platform::typedNumberMessage(text, read.problem)};
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers.
    if (!(*read.value > 0.0)) return {std::nullopt, platform::tr(kPositive)};
    // The kept text is made anew from the value read, so what is stored does not depend on how the
    // number was typed.
    return {platform::formatShortest(*read.value), {}};
}

AnalysisSettings::Checked AnalysisSettings::checkedTime(const std::string& text) {
    // Trimming drops a blank first hour digit, and H accepts one digit or two. Hours past 23 or
    // minutes past 59, as in "24:00" or "12:60", give an invalid time.
    const QTime time = QTime::fromString(QString::fromStdString(text).trimmed(), QStringLiteral("H:mm"));
    if (!time.isValid()) return {std::nullopt, platform::tr(kTime)};
    // The analyses read two hour digits: " 7:30" is kept as "07:30".
    return {time.toString(QStringLiteral("hh:mm")).toStdString(), {}};
}

std::optional<std::string> AnalysisSettings::check(std::size_t row, const std::string& text) {
    // The row alone decides the kind of check. A refusal is reported once, here, and the empty
    // result tells accept to stop at that row.
    Checked checked = row < kNumbers ? checkedNumber(text) : checkedTime(text);
    if (!checked.kept) refuseWith(checked.refusal);
    return checked.kept;
}

std::string AnalysisSettings::shown(std::size_t row, const std::string& stored) {
    return row < kNumbers ? platform::shownNumber(stored) : stored;
}

void AnalysisSettings::load() {
    for (std::size_t row = 0; row < kParameters; ++row) {
        settingTexts[row] = shown(row, database_.getConfigValue(kSettingKeys[row]));
        // Without an open study the texts are blanked, because studyValues may still hold the
        // values of a study edited earlier.
        studyTexts[row] = studyOpen ? shown(row, studyValues[row]) : std::string();
    }
}

// Returns kAccepted, or the position of the first refused field counted through both groups: a bad
// pause interval gives 2 among the defaults and 9 + 2 = 11 among the study's values.
int AnalysisSettings::accept() {
    for (std::size_t row = 0; row < kParameters; ++row) {
        const auto kept = check(row, settingTexts[row]);
        if (!kept) return static_cast<int>(row);
        // Each default is written as soon as its row passes, so a refusal at row 4 finds rows 0 to
        // 3 already stored.
        database_.setConfigValue(kSettingKeys[row], *kept);
        logLine(kRows[row].settingLine, *kept);
    }
    // The study's fields are blank when none is open and would fail the checks, so they are
    // skipped.
    if (studyOpen) {
        for (std::size_t row = 0; row < kParameters; ++row) {
            const auto kept = check(row, studyTexts[row]);
            if (!kept) return static_cast<int>(kParameters + row);
            // Changes only the working copy; configAnalysis moves it into the study once the
            // dialog was accepted.
            studyValues[row] = *kept;
            logLine(kRows[row].studyLine, *kept);
        }
    }
    logLine("Parametros de analisis - Aceptar");
    return kAccepted;
}

TFormAnalysisConfig::TFormAnalysisConfig(QWidget* parent, database::TZazudiDatabase& database)
    : SettingsDialog(parent, _("Parámetros de análisis de ECG"), "FormAnalysisConfig"), settings_(database) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(boldLabel(_("Parámetros por defecto (para estudios nuevos)"), this));
    // The defaults pass no control list, so enableStudyParameters never reaches them and they stay
    // editable without a study.
    layout->addWidget(group(settingEdits, nullptr));
    lbCurrParams = boldLabel(_("Parámetros del estudio activo"), this);
    layout->addWidget(lbCurrParams);
    layout->addWidget(group(studyEdits, &studyControls_));
    lbCurrLeadHint = noteLabel(_("NOTA: Debe reabrir el estudio para que tenga efecto esta modicación"), this);
    auto* bottom = buttonRow();
    bottom->insertWidget(0, lbCurrLeadHint, 1);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The three panels of one group side by side; the study's group notes its controls for enabling.
QWidget* TFormAnalysisConfig::group(std::array<QLineEdit*, AnalysisSettings::kParameters>& edits,
                                    std::vector<QWidget*>* controls) {
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // Returns the widget it was given, so that a control can be noted in the same expression that
    // places it.
    auto note = [controls](QWidget* widget) {
        if (controls) controls->push_back(widget);
        return widget;
    };
    auto label = [&](const char* text, QWidget* parent) { return note(new QLabel(_(text), parent)); };

    auto* arrhythmia = settingsPanel(holder);
    auto* a = new QGridLayout(arrhythmia);
    a->addWidget(note(boldLabel(_("Arritmias"), arrhythmia)), 0, 0, 1, 3);
    const char* arrhythmiaRows[3][2] = {{"Taquicardias: más de ", "bpm"},
                                        {"Bradicardias: menos de ", "bpm"},
                                        {"Pausas: RR mayor a ", "seg."}};
    for (std::size_t i = 0; i < 3; ++i) {
        edits[i] = numberEdit(arrhythmia);
        const int r = static_cast<int>(i) + 1;
        a->addWidget(label(arrhythmiaRows[i][0], arrhythmia), r, 0);
        a->addWidget(note(edits[i]), r, 1);
        a->addWidget(label(arrhythmiaRows[i][1], arrhythmia), r, 2);
    }
    // Row 0 is the heading and rows 1 to 3 the fields; the empty row below takes the spare height
    // and keeps them at the top.
    a->setRowStretch(4, 1);

    auto* st = settingsPanel(holder);
    auto* s = new QGridLayout(st);
    s->addWidget(note(boldLabel(_("Eventos ST"), st)), 0, 0, 1, 3);
    const char* stRows[2] = {"Depresión: mínimo ", "Elevación: mínimo "};
    for (std::size_t i = 0; i < 2; ++i) {
        // Rows 3 and 4, after the three arrhythmia rows.
        edits[3 + i] = numberEdit(st);
        const int r = static_cast<int>(i) + 1;
        s->addWidget(label(stRows[i], st), r, 0);
        s->addWidget(note(edits[3 + i]), r, 1);
        s->addWidget(label("mm.", st), r, 2);
    }
    s->setRowStretch(3, 1);

    auto* hrv = settingsPanel(holder);
    auto* h = new QGridLayout(hrv);
    h->addWidget(note(boldLabel(_("Análisis HRV"), hrv)), 0, 0, 1, 4);
    const char* hrvRows[2] = {"Horario vigilia: de", "Horario sueño: de"};
    for (std::size_t i = 0; i < 2; ++i) {
        // Start and end alternate: i = 0 fills rows 5 and 6 (awake), i = 1 fills rows 7 and 8
        // (asleep).
        edits[5 + 2 * i] = timeEdit(hrv);
        edits[6 + 2 * i] = timeEdit(hrv);
        const int r = static_cast<int>(i) + 1;
        h->addWidget(label(hrvRows[i], hrv), r, 0);
        h->addWidget(note(edits[5 + 2 * i]), r, 1);
        h->addWidget(label("a", hrv), r, 2);
        h->addWidget(note(edits[6 + 2 * i]), r, 3);
    }
    h->setRowStretch(3, 1);

    row->addWidget(arrhythmia);
    row->addWidget(st);
    row->addWidget(hrv);
    return holder;
}

void TFormAnalysisConfig::enableStudyParameters(bool enabled) {
    // The group's heading is made outside group(), so it is not in studyControls_ and is switched
    // on its own.
    lbCurrParams->setEnabled(enabled);
    for (QWidget* control : studyControls_) control->setEnabled(enabled);
}

void TFormAnalysisConfig::load() {
    // Must come first, as it fills the texts copied below; it relies on studyOpen and studyValues
    // being set already.
    settings_.load();
    for (std::size_t row = 0; row < AnalysisSettings::kParameters; ++row) {
        settingEdits[row]->setText(QString::fromStdString(settings_.settingTexts[row]));
        studyEdits[row]->setText(QString::fromStdString(settings_.studyTexts[row]));
    }
    enableStudyParameters(settings_.studyOpen);
}

bool TFormAnalysisConfig::commit() {
    // Both groups are copied before accept runs, since it works on the texts and not on the
    // widgets.
    for (std::size_t row = 0; row < AnalysisSettings::kParameters; ++row) {
        settings_.settingTexts[row] = settingEdits[row]->text().toStdString();
        settings_.studyTexts[row] = studyEdits[row]->text().toStdString();
    }
    const int refused = settings_.accept();
    // Tested before the number is used as an index, because kAccepted stands for no field.
    if (refused == AnalysisSettings::kAccepted) return true;
    const auto index = static_cast<std::size_t>(refused);
    // Undoes the numbering of accept: 11 becomes studyEdits[2], the study's pause interval. The
    // focus then goes to the field that was refused.
    QLineEdit* edit = index < AnalysisSettings::kParameters ? settingEdits[index]
                                                            : studyEdits[index - AnalysisSettings::kParameters];
    edit->setFocus();
    return false;
}

// study may be null, and then only the defaults can be edited. Otherwise it must stay open while
// the modal dialog runs, since it is written to afterwards.
void configAnalysis(TFormAnalysisConfig& dialog, database::TZazudiDatabase& database, study::TZazudiStudy* study) {
    AnalysisSettings& settings = dialog.settings();
    // Set before the dialog runs, because load and accept both go by it.
    settings.studyOpen = study != nullptr;
    if (study) {
        for (std::size_t row = 0; row < AnalysisSettings::kParameters; ++row) {
            settings.studyValues[row] =
                workflow::analysisParameters::text(*study, database, AnalysisSettings::studyKey(row));
        }
    }
    // A cancelled dialog leaves the study untouched. Without a study nothing is left to do, as
    // accept has already stored the defaults.
    if (dialogs::runModal(dialog) != QDialog::Accepted || !study) return;
    for (std::size_t row = 0; row < AnalysisSettings::kParameters; ++row)
        study->analysisParams[AnalysisSettings::studyKey(row)] = settings.studyValues[row];
    // Saved once, after all the parameters are in place.
    database.saveStudy(*study);
}

} // namespace zazudi::app
