#pragma once

#include <string>
#include <vector>

#include "app/SettingsDialog.h"

class QComboBox;
class QLabel;

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::app {

// The lead names: the defaults new studies from the recorder take (channels 1 to 3) and the names
// of the open study's channels, at most three.
class LeadsSettings {
public:
    // The new-study road keeps a name in 20 bytes and the study's channel list is read back split
    // at ";" and ","; so a name holds at most this many characters and neither separator.
    static constexpr std::size_t kMaxLeadName = 19;
    static constexpr int kChannels = 3;

    explicit LeadsSettings(database::TZazudiDatabase& database) : database_(database) {}

    bool studyOpen = false;
    // The open study's names, one per channel shown; replaced by the accepted ones.
    std::vector<std::string> studyLeads;

    // What the boxes hold.
    std::string defaultLeads[kChannels];
    std::vector<std::string> currLeads;

    void load();
    // Checks and commits the boxes in order (the three defaults, then the study's); returns
    // kAccepted or the box refused: 0-2 a default, 3 and on the study's channel (box - 3).
    static constexpr int kAccepted = -1;
    int accept();

    // Why a name is refused: the translated message's id, or null when it is acceptable.
    static const char* refusal(const std::string& name);

private:
    database::TZazudiDatabase& database_;
};

class TFormLeadsConfig : public SettingsDialog {
    Q_OBJECT

public:
    TFormLeadsConfig(QWidget* parent, database::TZazudiDatabase& database);

    LeadsSettings& settings() { return settings_; }
    void enableStudyLeads(bool enabled);

    QComboBox* edDefaultLead[LeadsSettings::kChannels];
    QLabel* lbCurrLead[LeadsSettings::kChannels];
    QComboBox* edCurrLead[LeadsSettings::kChannels];
    QLabel* lbCurrLeads;
    QLabel* lbCurrLeadHint;

protected:
    void load() override;
    bool commit() override;
    const char* cancelLine() const override { return "Configuracion derivaciones de ECG - Cancelar"; }

private:
    LeadsSettings settings_;
};

// The command: hands the dialog the names of the study in front (none: null), shows it and, only
// after OK and when a name differs (letter case too), renames the channels and saves the study.
void configECGLeads(TFormLeadsConfig& dialog, database::TZazudiDatabase& database, study::TZazudiStudy* study);

} // namespace zazudi::app
