/*
 * Ties each edit of the patient form to a record field through one table, so that reading and
 * writing need no code per field. shownTexts and store walk that table with the same index as
 * Texts: entry i of the texts belongs to entry i of patientFields(), and reordering the table
 * reorders both.
 */
#include "dialogs/PatientDataEntry.h"

namespace zazudi::dialogs {

namespace {

// Member is a template argument, so the lambdas capture nothing and can convert to the plain
// function pointers PatientField holds.
template <auto Member>
PatientField field(const char* editName, const char* label) {
    return {editName, label, database::capacityOf<Member>, [](const database::PatientData& record) { return (record.*Member).str(); },
            [](database::PatientData& record, std::string_view text) { record.*Member = text; }};
}

} // namespace

const std::array<PatientField, kPatientFieldCount>& patientFields() {
    using database::PatientData;
    static const std::array<PatientField, kPatientFieldCount> fields = {
        field<&PatientData::name>("edName", "Nombre"),
        field<&PatientData::surname>("edSurname", "Apellido"),
        field<&PatientData::gender>("edGender", "Sexo"),
        field<&PatientData::birthDate>("edBirthDate", "Fecha de nacimiento"),
        field<&PatientData::personID>("edPersonID", "DNI/otro"),
        field<&PatientData::hospitalID>("edHospitalID", "Historia Clínica"),
        field<&PatientData::socialSecurity>("edSocialSecurity", "Obra social"),
        field<&PatientData::address>("edAddress", "Dirección"),
        field<&PatientData::city>("edCity", "Localidad"),
        field<&PatientData::state>("edState", "Provincia"),
        field<&PatientData::phoneNumber>("edPhoneNumber", "Teléfono"),
    };
    return fields;
}

PatientDataEntry::Texts PatientDataEntry::shownTexts() const {
    Texts texts;
    if (newPatient) return texts;
    for (std::size_t i = 0; i < kPatientFieldCount; ++i) texts[i] = patientFields()[i].read(patientData);
    return texts;
}

// Writes only the fields in the table; the rest of patientData keeps what it held before.
void PatientDataEntry::store(const Texts& texts) {
    for (std::size_t i = 0; i < kPatientFieldCount; ++i) patientFields()[i].write(patientData, texts[i]);
}

} // namespace zazudi::dialogs
