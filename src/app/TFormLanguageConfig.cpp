/*
 * Lets the user pick the interface and report languages from lists of installed catalogue codes
 * and stores the two codes as configuration values. The dialog fills its boxes from the code lists
 * held by LanguageSettings, so a box's row number is also the index of its code. load() turns
 * stored codes into indexes, and commit() copies the rows back and has accept() write the codes.
 */
#include "app/TFormLanguageConfig.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <strings.h>

#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "dialogs/ModalRunner.h"
#include "platform/Translator.h"

namespace zazudi::app {

namespace {

// load() reads these two keys and accept() writes them, so both must go on using the same pair.
constexpr const char* kAppKey = "language/application";
constexpr const char* kReportKey = "language/report";

// The search starts at 1 because entry 0 stands for the system default. A stored code that matches
// no installed catalogue gives 0, and accepting the dialog in that state replaces the stored code
// with the default's. With entries default, "en", "fr", a stored "FR" gives 2.
std::size_t matchingEntry(const std::vector<std::string>& codes, const std::string& stored) {
    for (std::size_t i = 1; i < codes.size(); ++i) {
        if (strcasecmp(codes[i].c_str(), stored.c_str()) == 0) return i;
    }
    return 0;
}

// Adds exactly one row per code, in the same order, because load() and commit() use row numbers as
// indexes into the codes. Sorting the box or skipping a code would select the wrong language.
void fill(QComboBox* box, const std::vector<std::string>& codes) {
    box->addItem(_("(predeterminado del sistema)"));
    for (std::size_t i = 1; i < codes.size(); ++i)
        box->addItem(QString::fromStdString(platform::dtr("IsoToLanguageNames", codes[i])));
}

} // namespace

std::vector<std::string> LanguageSettings::offeredCodes(const char* domain) {
    std::vector<std::string> codes{std::string()};
    for (std::string& code : platform::translator().installedLanguages(domain)) codes.push_back(std::move(code));
    return codes;
}

LanguageSettings::LanguageSettings(database::TZazudiDatabase& database, std::vector<std::string> appCodes,
                                   std::vector<std::string> reportCodes)
    : appLanguageCodes(std::move(appCodes)), reportLanguageCodes(std::move(reportCodes)), database_(database) {}

void LanguageSettings::load() {
    appIndex = matchingEntry(appLanguageCodes, database_.getConfigValue(kAppKey));
    reportIndex = matchingEntry(reportLanguageCodes, database_.getConfigValue(kReportKey));
}

void LanguageSettings::accept() {
    // An index past the end falls back to the first entry, which offeredCodes() guarantees to
    // exist; front() needs a list that is not empty.
    const std::string& app = appIndex < appLanguageCodes.size() ? appLanguageCodes[appIndex] : appLanguageCodes.front();
    database_.setConfigValue(kAppKey, app);
    logLine("Configuración de lenguaje.Aplicacion: '%s'", app);
    const std::string& report =
        reportIndex < reportLanguageCodes.size() ? reportLanguageCodes[reportIndex] : reportLanguageCodes.front();
    database_.setConfigValue(kReportKey, report);
    logLine("Configuración de lenguaje.Informe: '%s'", report);
    logLine("Configuracion de lenguaje.Aceptar");
}

// The two lists come from separate catalogue domains and may differ in length and order, so an
// index of one means nothing in the other.
TFormLanguageConfig::TFormLanguageConfig(QWidget* parent, database::TZazudiDatabase& database)
    : SettingsDialog(parent, _("Lenguaje"), "FormLanguageConfig"),
      settings_(database, LanguageSettings::offeredCodes("default"), LanguageSettings::offeredCodes("ZazudiReport")) {
    cbAppLanguage = new QComboBox(this);
    cbReportLanguage = new QComboBox(this);
    fill(cbAppLanguage, settings_.appLanguageCodes);
    fill(cbReportLanguage, settings_.reportLanguageCodes);
    auto note = [this](const char* text) {
        QLabel* label = noteLabel(_(text), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(boldLabel(_("Lenguaje de la aplicación"), this));
    layout->addWidget(cbAppLanguage);
    QLabel* appNote = note("NOTA: Debe reiniciar la aplicación para que cambie el lenguaje.");
    layout->addWidget(appNote);
    layout->addSpacing(8);
    layout->addWidget(boldLabel(_("Lenguaje del informe"), this));
    layout->addWidget(cbReportLanguage);
    QLabel* reportNote = note("NOTA: Debe regenerar el informe para que cambie el lenguaje.");
    layout->addWidget(reportNote);
    layout->addLayout(buttonRow());
    // The dialog is fixed to its layout's size hint, so this minimum keeps the notes from being
    // laid out narrower than 280 pixels.
    for (QLabel* label : {appNote, reportNote}) label->setMinimumWidth(280);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormLanguageConfig::load() {
    settings_.load();
    cbAppLanguage->setCurrentIndex(static_cast<int>(settings_.appIndex));
    cbReportLanguage->setCurrentIndex(static_cast<int>(settings_.reportIndex));
}

bool TFormLanguageConfig::commit() {
    // A box without a current row reports -1; it is raised to 0 before the cast, which would
    // otherwise make it a huge index.
    settings_.appIndex = static_cast<std::size_t>(std::max(0, cbAppLanguage->currentIndex()));
    settings_.reportIndex = static_cast<std::size_t>(std::max(0, cbReportLanguage->currentIndex()));
    settings_.accept();
    return true;
}

void configLanguage(TFormLanguageConfig& dialog) { dialogs::runModal(dialog); }

} // namespace zazudi::app
