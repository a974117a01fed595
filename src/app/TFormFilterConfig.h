#pragma once

#include "app/SettingsDialog.h"

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::app {

// The filters the ECG is displayed through: baseline removal and one noise filter. Only the two
// settings are written; a study takes them when it is next opened.
class FilterSettings {
public:
    enum class Noise { None, Notch50hz, Notch60hz, Lowpass35hz };

    explicit FilterSettings(database::TZazudiDatabase& database) : database_(database) {}

    // What the controls hold.
    bool baseline = false;
    bool filter = false;
    // The radio selection; a stored value that names no filter leaves it as the last showing left it.
    Noise noise = Noise::None;

    void load();
    // Writes the baseline, then the noise filter; false (baseline already written) when the filter
    // is on and no kind is chosen.
    bool accept();

private:
    database::TZazudiDatabase& database_;
};

class TFormFilterConfig : public SettingsDialog {
    Q_OBJECT

public:
    TFormFilterConfig(QWidget* parent, database::TZazudiDatabase& database);

    FilterSettings& settings() { return settings_; }
    void checkFilterClick();

    QCheckBox* checkBaseline;
    QCheckBox* checkFilter;
    QRadioButton* rbNotch50hz;
    QRadioButton* rbNotch60hz;
    QRadioButton* rbLowpass35hz;

protected:
    void load() override;
    bool commit() override;
    const char* cancelLine() const override { return "Filtros de ECG.Cancelar"; }

private:
    FilterSettings settings_;
    QButtonGroup* noiseGroup_;
};

// The command: shows the dialog; nothing follows, whatever the answer.
void configFilter(TFormFilterConfig& dialog);

} // namespace zazudi::app
