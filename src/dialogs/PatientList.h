#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/PatientData.h"

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::dialogs {

// One row of the patient list: the columns "N°", "Apellido", "Nombre" and "Historia Clínica".
struct PatientRow {
    std::int32_t id = 0;
    std::string surname;
    std::string name;
    std::string hospitalID;
};

// The patient list dialog without its controls: the rows of the patient records, their order, the
// selection, the additions, edits and deletions, and the patient chosen. The patient data dialog is
// shown through runPatientData, which the dialog (or a test) provides.
class PatientList {
public:
    static constexpr int kColumnCount = 4;

    explicit PatientList(database::TZazudiDatabase& database) : database_(database) {}
    virtual ~PatientList() = default;
    PatientList(const PatientList&) = delete;
    PatientList& operator=(const PatientList&) = delete;

    // The patient chosen on the last OK; kept when the list is cancelled.
    std::int32_t patientID = 0;
    std::string patientSurname;
    std::string patientName;
    std::string patientHospitalID;
    // The column the rows were last sorted by.
    int sortColumn = 0;

    // One row per patient record in the database's order, none selected.
    void fillPatientList();
    const std::vector<PatientRow>& rows() const noexcept { return rows_; }
    // -1: no row selected.
    int selectedRow() const noexcept { return selected_; }
    void selectRow(int row);
    bool hasSelection() const noexcept { return selected_ >= 0; }

    // Sorts the rows ascending by the column; the selected row stays selected.
    void sortByColumn(int column);
    // "N°" by number, the other columns by their text ignoring letter case: <0, 0 or >0.
    static int compareRows(const PatientRow& first, const PatientRow& second, int column);

    // OK: with a row selected the result takes its patient (true); without one nothing changes.
    bool choosePatient();
    // "Nuevo...": an empty record in the patient data dialog; on OK it is added and the list refilled.
    void addNewPatient();
    // "Modificar...": the selected patient's record in the patient data dialog; on OK it replaces
    // the stored one and the list is refilled.
    void editSelectedPatient();
    // "Eliminar": after the user confirms, the selected patient's record goes and the list is
    // refilled. Studies of the patient are left as they are; the question warns of them.
    void deleteSelectedPatient();

protected:
    // Shows the patient data dialog in the mode, with the record; true on OK, the record then
    // holding what the user entered.
    virtual bool runPatientData(bool newPatient, database::PatientData& record) = 0;

private:
    database::TZazudiDatabase& database_;
    std::vector<PatientRow> rows_;
    int selected_ = -1;
};

} // namespace zazudi::dialogs
