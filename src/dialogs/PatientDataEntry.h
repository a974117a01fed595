#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "database/PatientData.h"

namespace zazudi::dialogs {

// One edit of the patient data dialog: the control's name, the Spanish source text of its label and
// the record field it edits, with that field's capacity (the edit's maximum length).
struct PatientField {
    const char* editName;
    const char* label;
    std::size_t capacity;
    std::string (*read)(const database::PatientData& record);
    // Cuts the text to the field's width, as every record field does.
    void (*write)(database::PatientData& record, std::string_view text);
};

inline constexpr std::size_t kPatientFieldCount = 11;

// The eleven edits in the dialog's order.
const std::array<PatientField, kPatientFieldCount>& patientFields();

// The patient data dialog without its controls: which record it shows and what OK writes. The
// record's number and pacemaker model are not shown; the database gives the one and the recorder
// the other, so an edit keeps both.
class PatientDataEntry {
public:
    using Texts = std::array<std::string, kPatientFieldCount>;

    bool newPatient = true;
    database::PatientData patientData;

    // The texts the edits show when the dialog opens: all empty for a new patient.
    Texts shownTexts() const;
    // OK: each text into its field, as typed (no check, no date conversion), cut to the width.
    void store(const Texts& texts);
};

} // namespace zazudi::dialogs
