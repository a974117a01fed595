#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/SettingsDialog.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::app {

// The ECG gain: the gain new studies take (the recorder's own range, or one the user gives in
// millivolts) and the gains of the open study's channels, at most three.
class GainSettings {
public:
    explicit GainSettings(database::TZazudiDatabase& database) : database_(database) {}

    // The open study's channel gains in mV, one per channel shown; empty: no study open.
    std::vector<double> channelGain;

    // What the controls hold.
    bool userGain = false;
    std::string defaultGain;
    std::vector<std::string> channelTexts;

    // From the settings and channelGain.
    void load();
    // Checks and commits in order: the new-study gain, then each channel. Returns kAccepted, or the
    // row refused (kDefaultGain, or the channel's index); the rows before it stay committed.
    static constexpr int kAccepted = -2;
    static constexpr int kDefaultGain = -1;
    int accept();

private:
    // The gain a text gives in the user's number format, when the study files keep it as typed;
    // otherwise the user is told why and nothing is given.
    static std::optional<double> typedGain(const std::string& text);

    database::TZazudiDatabase& database_;
};

class TFormGainConfig : public SettingsDialog {
    Q_OBJECT

public:
    TFormGainConfig(QWidget* parent, database::TZazudiDatabase& database);

    GainSettings& settings() { return settings_; }

    void rbDeviceGainClick();
    void rbUserGainClick();
    void enableDefaultGain(bool enabled);
    void enableStudyGain(bool enabled);

    QRadioButton* rbDeviceGain;
    QRadioButton* rbUserGain;
    QLabel* lbDefaultGainSign;
    QLineEdit* edDefaultGain;
    QLabel* lbDefaultGainUnits;
    QLabel* lbCurrGain;
    QLabel* lbCurrGainChannel[3];
    QLabel* lbCurrGainSignChannel[3];
    QLineEdit* edCurrGainChannel[3];
    QLabel* lbCurrGainUnitsChannel[3];
    QLabel* lbCurrGainHint;

protected:
    void load() override;
    bool commit() override;
    const char* cancelLine() const override { return "Ganancia del ECG - Cancelar"; }

private:
    GainSettings settings_;
};

// The command: hands the dialog the gains of the study in front (none: null), shows it and, after
// OK, sets the channels' ranges and saves the study.
void configECGGain(TFormGainConfig& dialog, database::TZazudiDatabase& database, study::TZazudiStudy* study);

} // namespace zazudi::app
