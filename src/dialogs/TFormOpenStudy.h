#pragma once

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <vector>

class QPushButton;

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::dialogs {

class StudyListWidget;
class TFormStudyOrganizer;

// "Abrir estudio": the user picks a stored study. Show it with runModal(); on QDialog::Accepted
// selectedStudyID holds the chosen study, which is not open in a study window. Each showing
// empties the search box and reads the studies again; the order chosen by a column click stays
// for the run. "Organizador de estudios..." shows the organizer and then reads the studies again;
// "Restablecer datos" rebuilds the study and patient indexes and the default report options.
class TFormOpenStudy : public QDialog {
    Q_OBJECT

public:
    // The organizer is the start-up one; without it the dialog makes its own on first use.
    TFormOpenStudy(QWidget* parent, database::TZazudiDatabase& database, TFormStudyOrganizer* organizer = nullptr);

    // The study chosen with "Aceptar"; 0 from each showing until then.
    std::int32_t selectedStudyID = 0;

    StudyListWidget& studies() noexcept { return *studies_; }

    // The handlers, public so that tests drive them without showing the dialog.
    void FormShow();
    // Takes the selected study unless it is open: then says so and the dialog stays.
    void ActionOKExecute();
    void ActionOrganizerExecute();
    // A failure is shown (the rows the indexes then hold are listed) and never leaves the handler.
    void Button1Click();
    // "Aceptar" is enabled exactly while a row is selected.
    void updateActions();

    QPushButton* btOrganizer;
    QPushButton* Button1;
    QPushButton* btOK;
    QPushButton* btCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    static void tellUnreadableStudies(const std::vector<std::filesystem::path>& files);

    database::TZazudiDatabase& database_;
    TFormStudyOrganizer* organizer_;
    StudyListWidget* studies_;
};

} // namespace zazudi::dialogs
