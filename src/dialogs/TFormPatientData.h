#pragma once

#include <QDialog>
#include <array>

#include "dialogs/PatientDataEntry.h"

class QLineEdit;
class QPushButton;

namespace zazudi::dialogs {

// "Datos del paciente": one patient record for entry (newPatient) or editing (patientData). The
// caller sets both, shows the dialog modally, and on OK finds the texts in patientData; Cancel
// leaves patientData untouched.
class TFormPatientData : public QDialog, public PatientDataEntry {
    Q_OBJECT

public:
    explicit TFormPatientData(QWidget* parent);

    void btOKClick();

    // The eleven edits in the order of patientFields(), each named after its field's edit.
    std::array<QLineEdit*, kPatientFieldCount> edits{};
    QPushButton* btOK;
    QPushButton* btCancel;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace zazudi::dialogs
