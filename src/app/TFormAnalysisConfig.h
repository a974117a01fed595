#pragma once

#include <array>
#include <optional>
#include <vector>
#include <string>

#include "app/SettingsDialog.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::app {

// The nine parameters of the arrhythmia, pause, ST and HRV analyses, as settings for new studies
// and, with a study open, as that study's own values.
class AnalysisSettings {
public:
    static constexpr std::size_t kParameters = 9;
    static constexpr std::size_t kNumbers = 5;  // rows 0-4 numbers, 5-8 times of day
    // A setting is read back into 256 bytes.
    static constexpr int kMaxText = 255;
    using Texts = std::array<std::string, kParameters>;

    explicit AnalysisSettings(database::TZazudiDatabase& database) : database_(database) {}

    // The key of row i in the settings and in the study's map of analysis parameters.
    static const char* settingKey(std::size_t row);
    static const char* studyKey(std::size_t row);

    bool studyOpen = false;
    // The open study's values, handed in by the command and replaced by the accepted ones.
    Texts studyValues;

    // What the edits hold.
    Texts settingTexts;
    Texts studyTexts;

    void load();
    // Checks and commits the settings in row order, then (with a study open) the study's values.
    // Returns kAccepted or the edit refused: row for a setting, kParameters + row for the study's.
    static constexpr int kAccepted = -1;
    int accept();

    // What a typed value becomes: the text to keep, or the translated message that refuses it. A
    // number is read in the user's number format and kept in the analyses' (a point before the
    // decimals, no thousands separator); a time of day with two hour digits.
    struct Checked {
        std::optional<std::string> kept;
        std::string refusal;
    };
    static Checked checkedNumber(const std::string& text);
    static Checked checkedTime(const std::string& text);

private:
    std::optional<std::string> check(std::size_t row, const std::string& text);
    // A stored value as its edit shows it: a number in the user's format.
    static std::string shown(std::size_t row, const std::string& stored);

    database::TZazudiDatabase& database_;
};

class TFormAnalysisConfig : public SettingsDialog {
    Q_OBJECT

public:
    TFormAnalysisConfig(QWidget* parent, database::TZazudiDatabase& database);

    AnalysisSettings& settings() { return settings_; }
    void enableStudyParameters(bool enabled);

    std::array<QLineEdit*, AnalysisSettings::kParameters> settingEdits;
    std::array<QLineEdit*, AnalysisSettings::kParameters> studyEdits;
    QLabel* lbCurrParams;
    QLabel* lbCurrLeadHint;

protected:
    void load() override;
    bool commit() override;
    const char* cancelLine() const override { return "Parametros de analisis - Cancelar"; }

private:
    QWidget* group(std::array<QLineEdit*, AnalysisSettings::kParameters>& edits, std::vector<QWidget*>* controls);

    AnalysisSettings settings_;
    std::vector<QWidget*> studyControls_;
};

// The command: hands the dialog the values the study in front is analysed with (its own, else the
// settings in force; none: null), shows it and, after OK, writes the nine values into the study and
// saves it.
void configAnalysis(TFormAnalysisConfig& dialog, database::TZazudiDatabase& database, study::TZazudiStudy* study);

} // namespace zazudi::app
