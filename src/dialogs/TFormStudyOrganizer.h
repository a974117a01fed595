#pragma once

#include <QDialog>
#include <cstdint>

#include "database/ArchiveProgress.h"
#include "dialogs/StudyOrganizer.h"

class QAction;
class QPushButton;

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::dialogs {

class StudyListWidget;

// "Organizador de estudios": deletes stored studies, saves them into a study archive and restores
// studies from one (StudyOrganizer), on the study list with several rows selectable. Each showing
// reads the studies again with an empty search box and lists them by number, highest first.
// Archiving and restoring show their progress in a window that can stop them.
class TFormStudyOrganizer : public QDialog {
    Q_OBJECT

public:
    TFormStudyOrganizer(QWidget* parent, database::TZazudiDatabase& database);

    StudyListWidget& studies() noexcept { return *studies_; }

    // The handlers, public so that tests drive them without showing the dialog.
    void FormShow();
    void ActionDeleteExecute();
    void ActionArchiveSaveExecute();
    void ActionArchiveLoadExecute();
    // Deleting and archiving are enabled while a row is selected.
    void updateActions();

    // How archiving and restoring report progress; the default shows a progress window. Tests put
    // their own.
    void setProgress(database::ArchiveProgress progress) { progress_ = std::move(progress); }

    QAction* ActionDelete;
    QAction* ActionArchiveSave;
    QAction* ActionArchiveLoad;
    QPushButton* btDelete;
    QPushButton* btArchiveSave;
    QPushButton* btArchiveLoad;
    QPushButton* btClose;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Runs the archive operation with a progress window that has a "Cancelar" button.
    template <typename Operation>
    auto withProgress(const QString& label, Operation operation);

    database::TZazudiDatabase& database_;
    StudyOrganizer organizer_;
    StudyListWidget* studies_;
    database::ArchiveProgress progress_;
};

} // namespace zazudi::dialogs
