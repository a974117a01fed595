#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/SettingsDialog.h"

class QComboBox;

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::app {

// The language of the user interface and the language of the report, chosen among the installed
// catalogues and kept as settings; neither is switched here (the interface at the next start, the
// report when it is next built).
class LanguageSettings {
public:
    // The codes offered for a domain: "" (the system default) first, then every installed
    // catalogue's code.
    static std::vector<std::string> offeredCodes(const char* domain);

    LanguageSettings(database::TZazudiDatabase& database, std::vector<std::string> appCodes,
                     std::vector<std::string> reportCodes);

    const std::vector<std::string> appLanguageCodes;
    const std::vector<std::string> reportLanguageCodes;

    // The entries chosen.
    std::size_t appIndex = 0;
    std::size_t reportIndex = 0;

    // The entry whose code equals the stored one without regard to letter case; else the default.
    void load();
    void accept();

private:
    database::TZazudiDatabase& database_;
};

class TFormLanguageConfig : public SettingsDialog {
    Q_OBJECT

public:
    // The two lists are built here, once: a catalogue installed later is offered after a restart.
    TFormLanguageConfig(QWidget* parent, database::TZazudiDatabase& database);

    LanguageSettings& settings() { return settings_; }

    QComboBox* cbAppLanguage;
    QComboBox* cbReportLanguage;

protected:
    void load() override;
    bool commit() override;
    const char* cancelLine() const override { return "Configuracion de lenguaje.Cancelar"; }

private:
    LanguageSettings settings_;
};

// The command: shows the dialog; its answer is not looked at.
void configLanguage(TFormLanguageConfig& dialog);

} // namespace zazudi::app
