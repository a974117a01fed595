/*
 * Checks how the texts of the patient form's edits and a patient record are turned into each
 * other. shownTexts() gives one text per edit from the record, or only empty ones for a new
 * patient; store() writes the texts back, cutting each to its field's width. The parameterised
 * test goes through the edits by index, which ties the texts to patientFields().
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogs/PatientDataEntry.h"

using zazudi::database::PatientData;
using zazudi::dialogs::PatientDataEntry;
using zazudi::dialogs::patientFields;

namespace {

PatientData storedPatient() {
    PatientData record;
    record.id = 7;
    record.name = "Ana";
    record.surname = "Peña";
    record.gender = "F";
    record.birthDate = "12/03/1960";
    record.hospitalID = "HC-77";
    record.phoneNumber = "555-1234";
    record.paceMakerModel = "Medtronic Azure";
    return record;
}

TEST(PatientDataEntry, EditingShowsEachFieldInItsEditAndANewPatientShowsNothing) {
    PatientDataEntry entry;
    entry.patientData = storedPatient();
    entry.newPatient = false;
    const PatientDataEntry::Texts shown = entry.shownTexts();
    EXPECT_EQ(shown[0], "Ana");
    EXPECT_EQ(shown[1], "Peña");
    EXPECT_EQ(shown[3], "12/03/1960");
    EXPECT_EQ(shown[5], "HC-77");
    EXPECT_EQ(shown[10], "555-1234");
    entry.newPatient = true;
    EXPECT_EQ(entry.shownTexts(), PatientDataEntry::Texts{});
}

TEST(PatientDataEntry, StoringKeepsTheNumberAndThePacemakerModel) {
    PatientDataEntry entry;
    entry.newPatient = false;
    entry.patientData = storedPatient();
    PatientDataEntry::Texts texts = entry.shownTexts();
    texts[1] = "Peña Ruiz";
    texts[2] = "femenino";  // as typed: no check
    entry.store(texts);
    // The number and the model come from the record the entry already held, so store() has to
    // change that record in place rather than begin from an empty one.
    EXPECT_EQ(entry.patientData.id, 7);
    EXPECT_EQ(entry.patientData.paceMakerModel.str(), "Medtronic Azure");
    EXPECT_EQ(entry.patientData.surname.str(), "Peña Ruiz");
    EXPECT_EQ(entry.patientData.gender.str(), "femenino");
    EXPECT_EQ(entry.patientData.name.str(), "Ana");
}

// Every edit writes its own field, cut to that field's width.
struct FieldCase {
    std::size_t edit;
    std::size_t width;
};

class PatientDataFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(PatientDataFields, ALongTextIsCutToItsFieldAndReadBackFromIt) {
    const FieldCase& row = GetParam();
    EXPECT_EQ(patientFields()[row.edit].capacity, row.width);
    PatientDataEntry entry;
    PatientDataEntry::Texts texts;
    // For the gender, edit 2, this is ten x and three ñ, of which only the ten x may remain.
    texts[row.edit] = std::string(row.width, 'x') + "ñññ";
    entry.store(texts);
    EXPECT_EQ(patientFields()[row.edit].read(entry.patientData), std::string(row.width, 'x'));
    // A new patient shows empty texts whatever the record holds, so with the flag on the loop
    // below would prove nothing.
    entry.newPatient = false;
    for (std::size_t other = 0; other < texts.size(); ++other) {
        if (other != row.edit) {
            EXPECT_EQ(entry.shownTexts()[other], "") << patientFields()[other].editName;
        }
    }
}

// Index of the edit and width of its field: 2 is the gender and 3 the birth date.
const FieldCase kFields[] = {{0, 50}, {1, 50}, {2, 10}, {3, 16}, {4, 50}, {5, 50},
                             {6, 50}, {7, 50}, {8, 50}, {9, 50}, {10, 50}};
INSTANTIATE_TEST_SUITE_P(Cases, PatientDataFields, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(patientFields()[info.param.edit].editName); });

} // namespace
