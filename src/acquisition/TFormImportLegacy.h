#pragma once

#include <QDialog>
#include <filesystem>

#include "acquisition/LegacyImportForm.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::workflow {
class IRoadDialogs;
class IStudyWindowHost;
} // namespace zazudi::workflow

namespace zazudi::acquisition {

// "Importar grabaciones de Quenalt Zazudi 2.xx": the recordings of the earlier product generation
// in a folder, with their patient and recording start; the chosen one becomes a new study through
// the acquisition, pre-processing and processing dialogs. It stays open after an import, so that
// several recordings can be brought in one after the other; the list is not scanned again.
class TFormImportLegacy : public QDialog {
    Q_OBJECT

public:
    TFormImportLegacy(QWidget* parent, database::TZazudiDatabase& database);

    // The dialogs and the window host of the import's road, set before every showing.
    void setRoad(workflow::IRoadDialogs& dialogs, workflow::IStudyWindowHost& host) noexcept;

    void btSearchClick();
    // Imports the selected recording; nothing without a selection.
    void btImportClick();
    // One recording as a new study; every failure is reported by the run itself.
    void importRecording(const std::filesystem::path& recording);

    LegacyImportForm& form() noexcept { return form_; }

    QPushButton* btSearch;
    QLabel* labelQuenaltDir;
    QTreeWidget* fileList;
    QPushButton* btImport;
    QPushButton* btClose;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The folder of the tip, shortened to the label's width.
    void showFolder();
    // The folder label and the rows from the rules' state.
    void refresh();

    database::TZazudiDatabase& database_;
    workflow::IRoadDialogs* dialogs_ = nullptr;
    workflow::IStudyWindowHost* host_ = nullptr;
    LegacyImportForm form_;
};

} // namespace zazudi::acquisition
