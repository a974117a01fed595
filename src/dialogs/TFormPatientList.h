#pragma once

#include <QDialog>

#include "dialogs/PatientList.h"
#include "dialogs/TFormPatientData.h"

class QPushButton;
class QTreeWidget;

namespace zazudi::dialogs {

// "Lista de pacientes": the patient records of the database, to choose one (OK: the result members
// of PatientList describe it) or to add, edit and delete them. No command of the workstation shows
// it; a caller that needs a patient chosen, or the records kept, does. The list is rebuilt at every
// showing. It makes and owns the patient data dialog, its only user.
class TFormPatientList : public QDialog, public PatientList {
    Q_OBJECT

public:
    TFormPatientList(QWidget* parent, database::TZazudiDatabase& database);

    void ActionOKExecute();
    void ActionNewExecute();
    void ActionEditExecute();
    void ActionDeleteExecute();
    void listPatientsColumnClick(int column);
    // OK, Edit and Delete while a row is selected; Cancel and New always.
    void updateActions();

    TFormPatientData& patientDataDialog() { return *patientDataForm_; }

    QTreeWidget* listPatients;
    QPushButton* btOK;
    QPushButton* btCancel;
    QPushButton* btNew;
    QPushButton* btEdit;
    QPushButton* btDelete;

protected:
    void showEvent(QShowEvent* event) override;
    bool runPatientData(bool newPatient, database::PatientData& record) override;

private:
    // The list's rows and selection from the rules' state.
    void refresh();

    TFormPatientData* patientDataForm_;
};

} // namespace zazudi::dialogs
