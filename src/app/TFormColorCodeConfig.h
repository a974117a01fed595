#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/SettingsDialog.h"

class QComboBox;
class QGroupBox;
class QListWidget;
class QTabWidget;
class QToolButton;

namespace zazudi::signal {
class TSignal;
}
namespace zazudi::beats {
class TBeatList;
class TBeatClassification;
}
namespace zazudi::components {
class TLinearEcgDisplay;
}
namespace zazudi::database {
class TZazudiDatabase;
struct EcgColorData;
enum class ColorKind;
}

namespace zazudi::app {

// The short recording the colour dialog previews a group on: "demoColores.ecg", ".beats" and
// ".class" in the folder "DemoColores" among the program's resources, 3 channels of 8-bit samples
// at 250 Hz.
struct DemoRecording {
    std::unique_ptr<signal::TSignal> signal;
    std::unique_ptr<beats::TBeatList> beatList;
    std::unique_ptr<beats::TBeatClassification> beatClassification;

    DemoRecording();
    ~DemoRecording();
    // Where a preview of windowS seconds starts so that it shows a ventricular beat among normal
    // ones, and so what the "Ventricular" colour does: a third of the window before the first
    // ventricular beat; 0 when the recording has none.
    double previewStartS(double windowS) const;
    DemoRecording(DemoRecording&&) noexcept;
    DemoRecording& operator=(DemoRecording&&) noexcept;
};

// The rules of the beat colour dialog. The groups live in the database's colour table: a colour, a
// new group, a rename or a deletion changes the table at once, and only accept() writes the table
// file and "colorGroup/name". Names are checked, so that no group is ever replaced or nameless.
class ColorCodeSettings {
public:
    enum class NameEdit { None, Rename, Add };

    explicit ColorCodeSettings(database::TZazudiDatabase& database);

    // Where the demo recording is looked for; the program's own folder unless a test says otherwise.
    std::filesystem::path demoFolder;

    // The group names in the table's order, and the listed one the dialog shows.
    const std::vector<std::string>& names() const noexcept { return names_; }
    int index() const noexcept { return index_; }
    // The group shown; null when the list is empty.
    const database::EcgColorData* group() const;

    // Lists the groups and selects the one "colorGroup/name" names, else the first. Not while a
    // name is being edited: the edit outlives a showing.
    void load();
    // The user picked another group; nothing while a name is edited.
    void select(int index);

    // Starts the colour chooser on entry k of the shown group's list and stores the colour picked;
    // false when there is no such entry or the user cancelled.
    bool changeColour(database::ColorKind kind, int entry);

    NameEdit editing() const noexcept { return editing_; }
    // Remembers the shown group; a new group will copy it, a rename renames it.
    void beginEdit(NameEdit mode);
    // The typed name becomes the group's (rename) or a copy's (new group, then shown). An empty name
    // or one another group has is refused with a message, and the edit goes on; false then.
    bool finishEdit(const std::string& typed);
    // Back to the group shown when the edit began.
    void cancelEdit();

    // Asks, then removes the shown group unless it is the only one, shows its neighbour and writes
    // "colorGroup/name" at once. True when a group was removed.
    bool deleteGroup();

    // Writes the table file and "colorGroup/name" (OK and "Aplicar").
    void accept();
    // Cancel leaves the table's changes for the run; a setting that a rename left naming no group
    // is pointed at the group the displays use instead.
    void cancel();

    // Opens the demo recording afresh; null (logged) when it is missing or cannot be read.
    std::unique_ptr<DemoRecording> openDemo() const;

private:
    database::TZazudiDatabase& database_;
    std::vector<std::string> names_;
    int index_ = -1;
    NameEdit editing_ = NameEdit::None;
    int previousGroupIndex_ = -1;
    std::string previousGroupName_;
};

class TFormColorCodeConfig : public SettingsDialog {
    Q_OBJECT

public:
    TFormColorCodeConfig(QWidget* parent, database::TZazudiDatabase& database);
    ~TFormColorCodeConfig() override;

    ColorCodeSettings& settings() { return settings_; }

    // The handlers of the controls, public so that tests drive them as a user would.
    void cbGroupNameChange();
    void btChangeColorClick();
    void sbColorListEditClick(QToolButton* pressed);
    void sbColorListOkClick();
    void sbColorListClClick();
    void SpeedButton3Click();
    void btApplyClick();
    // Hands the shown group to the preview.
    void applyColorGroup();

    void reject() override;

    QComboBox* cbGroupName;
    QToolButton* sbColorListAdd;
    QToolButton* sbColorListEdit;
    QToolButton* SpeedButton3;
    QToolButton* sbColorListOk;
    QToolButton* sbColorListCl;
    QTabWidget* PageControl1;
    QListWidget* listColorsBase;
    QListWidget* listColorsPoint;
    QListWidget* listColorsClass;
    QPushButton* btChangeColor;
    QGroupBox* gbRevision;
    components::TLinearEcgDisplay* ecgDisplay;
    QPushButton* btApply;

protected:
    void load() override;
    bool commit() override;
    const char* cancelLine() const override { return "Configuracion colores de latidos - Cancelar"; }

private:
    QListWidget* listOf(database::ColorKind kind) const;
    void fillLists();
    void showComboState();
    void endEdit();
    void openPreview();

    ColorCodeSettings settings_;
    std::unique_ptr<DemoRecording> demo_;
};

// The command: shows the dialog; nothing follows, whatever the answer.
void configColorCode(TFormColorCodeConfig& dialog);

} // namespace zazudi::app
