/*
 * Keeps a list of patient rows read from the database, with at most one selected, and runs the
 * add, edit and delete actions on it. selected_ is an index into rows_, or -1 for none, so
 * whatever replaces or reorders the rows must reset or move it. The actions change the database
 * first and then refill the list, which drops the selection. Rows hold only a few fields; an edit
 * therefore reads the whole record again by its id.
 */
#include "dialogs/PatientList.h"

#include <QString>
#include <algorithm>
#include <compare>
#include <numeric>

#include "database/TZazudiDatabase.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"

namespace zazudi::dialogs {

namespace {

PatientRow rowOf(const database::PatientData& record) {
    return {record.id, record.surname.str(), record.name.str(), record.hospitalID.str()};
}

// Compares by character code, not by the language's alphabet: "Álvarez" comes after "Zapata".
int compareIgnoringCase(const std::string& first, const std::string& second) {
    return QString::compare(QString::fromStdString(first), QString::fromStdString(second), Qt::CaseInsensitive);
}

} // namespace

void PatientList::fillPatientList() {
    rows_.clear();
    selected_ = -1;
    database::PatientData record;
    for (bool found = database_.firstPatient(record); found; found = database_.nextPatient(record))
        rows_.push_back(rowOf(record));
}

void PatientList::selectRow(int row) {
    // A row outside the list clears the selection, so a selected_ that is not -1 can index rows_.
    selected_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
}

int PatientList::compareRows(const PatientRow& first, const PatientRow& second, int column) {
    switch (column) {
    case 0: {
        // Ids compare as numbers, so 9 comes before 10.
        const std::strong_ordering order = first.id <=> second.id;
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    case 1: return compareIgnoringCase(first.surname, second.surname);
    case 2: return compareIgnoringCase(first.name, second.name);
    default: return compareIgnoringCase(first.hospitalID, second.hospitalID);
    }
}

void PatientList::sortByColumn(int column) {
    if (column < 0 || column >= kColumnCount) return;
    sortColumn = column;
    std::vector<std::size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices, not rows, so that the selected row can be followed to its new place. Being
    // stable, the sort keeps equal rows in their earlier order: sorting by name and then by
    // surname leaves equal surnames ordered by name.
    std::stable_sort(order.begin(), order.end(), [this, column](std::size_t first, std::size_t second) {
        return compareRows(rows_[first], rows_[second], column) < 0;
    });
    std::vector<PatientRow> sorted;
    sorted.reserve(rows_.size());
    int selected = -1;
    for (const std::size_t index : order) {
        // With ids 30, 10, 20 and row 0 selected, sorting by id gives the order 1, 2, 0, and the
        // selection moves to row 2. A selected_ of -1 matches no index and stays -1.
        if (static_cast<int>(index) == selected_) selected = static_cast<int>(sorted.size());
        sorted.push_back(std::move(rows_[index]));
    }
    rows_ = std::move(sorted);
    selected_ = selected;
}

// Copies the selected row into the public patient fields; without a selection they keep their
// earlier values and the result is false.
bool PatientList::choosePatient() {
    if (!hasSelection()) return false;
    const PatientRow& row = rows_[static_cast<std::size_t>(selected_)];
    patientID = row.id;
    patientSurname = row.surname;
    patientName = row.name;
    patientHospitalID = row.hospitalID;
    return true;
}

void PatientList::addNewPatient() {
    database::PatientData record;
    // When the dialog returns false, neither the database nor the list changes, so the selection
    // stays.
    if (!runPatientData(true, record)) return;
    database_.addPatient(record);
    fillPatientList();
}

void PatientList::editSelectedPatient() {
    if (!hasSelection()) return;
    database::PatientData record;
    // A record gone since the list was filled has nothing to edit; the refill shows that.
    if (!database_.findPatient(rows_[static_cast<std::size_t>(selected_)].id, record)) {
        fillPatientList();
        return;
    }
    if (!runPatientData(false, record)) return;
    database_.updatePatient(record);
    fillPatientList();
}

void PatientList::deleteSelectedPatient() {
    if (!hasSelection()) return;
    // The id is copied before the question is asked, so the deletion does not depend on the rows
    // or the selection afterwards.
    const std::int32_t patientId = rows_[static_cast<std::size_t>(selected_)].id;
    const platform::MessageButton answer = platform::prompts().message(
        platform::MessageKind::Confirmation,
        platform::tr("ATENCIÓN: se eliminarán los datos del paciente seleccionado. Sólo se recomienda hacer esto si el paciente no tiene estudios asociados. ¿Desea eliminar los datos del paciente?"),
        platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::No);
    if (answer != platform::MessageButton::Yes) return;
    database_.deletePatient(patientId);
    fillPatientList();
}

} // namespace zazudi::dialogs
