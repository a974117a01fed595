/*
 * Drives the patient list over a patient index on disk, with its two dialogs played by scripts:
 * the patient data dialog by queued answers, the confirmation by scripted prompts. store() has to
 * come first in each test, as it writes the index and then builds the database and the list. The
 * tests select rows by position and check that sorting, editing, adding and deleting reach the
 * right patient, both in the rows shown and in the stored data.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DatabaseTestSupport.h"
#include "ScriptedPrompts.h"
#include "database/IndexFormats.h"
#include "database/RecordIndex.h"
#include "database/TRawFileZazudiDatabase.h"
#include "dialogs/PatientList.h"

using namespace zazudi;
using database::PatientData;
using dialogs::PatientList;
using dialogs::PatientRow;
using test::ScriptedPrompts;

namespace {

// Compared whole with the text of the prompt, so a change in the list's wording has to be made
// here too.
constexpr const char* kDeleteQuestion =
    "ATENCIÓN: se eliminarán los datos del paciente seleccionado. Sólo se recomienda hacer esto si el paciente no "
    "tiene estudios asociados. ¿Desea eliminar los datos del paciente?";

PatientData patient(std::int32_t id, const std::string& surname, const std::string& name,
                    const std::string& hospitalID) {
    PatientData record;
    record.id = id;
    record.surname = surname;
    record.name = name;
    record.hospitalID = hospitalID;
    return record;
}

// The patient data dialog's part played by a script: each showing takes the next answer.
class ScriptedPatientList : public PatientList {
public:
    using PatientList::PatientList;
    using Answer = std::function<bool(bool newPatient, PatientData& record)>;

    std::deque<Answer> answers;

protected:
    // The return value stands for how the dialog was closed: true stores the record, false drops
    // it. A showing without a queued answer fails the test and counts as cancelled.
    bool runPatientData(bool newPatient, PatientData& record) override {
        if (answers.empty()) {
            ADD_FAILURE() << "the patient data dialog was not expected";
            return false;
        }
        // Taken out of the queue before it is called, so that each script runs once and the next
        // showing finds the next answer.
        const Answer next = std::move(answers.front());
        answers.pop_front();
        return next(newPatient, record);
    }
};

class PatientListTest : public ::testing::Test {
protected:
    // prompts_ has to be declared before promptScope_: members are initialised in the order of
    // their declaration, and the scope is given the prompts already made.
    PatientListTest() : prompts_(std::make_shared<ScriptedPrompts>()), promptScope_(prompts_) {}

    // A patient index as the database stores it, then the database over it.
    void store(const std::vector<PatientData>& records) {
        folder_.create();
        database::RecordIndex<PatientData> index(folder_.path(), database::kPatientIndexFormat);
        for (const PatientData& record : records) index.append(record);
        // Saved before the database is made, so that the records are on disk whenever the database
        // reads them.
        index.save();
        database_ = std::make_unique<database::TRawFileZazudiDatabase>();
        list_ = std::make_unique<ScriptedPatientList>(*database_);
        list_->fillPatientList();
    }

    std::vector<std::int32_t> shownIds() const {
        std::vector<std::int32_t> ids;
        for (const PatientRow& row : list_->rows()) ids.push_back(row.id);
        return ids;
    }

    // Gives -1 for a patient who is not shown. Rows move with a sort or a refill, so the position
    // holds only until the next one.
    int rowOf(std::int32_t id) const {
        for (std::size_t i = 0; i < list_->rows().size(); ++i)
            if (list_->rows()[i].id == id) return static_cast<int>(i);
        return -1;
    }

    test::DatabaseFolder folder_;
    std::shared_ptr<ScriptedPrompts> prompts_;
    platform::ScopedPrompts promptScope_;
    std::unique_ptr<database::TRawFileZazudiDatabase> database_;
    std::unique_ptr<ScriptedPatientList> list_;
};

TEST_F(PatientListTest, AnEmptyDatabaseListsNothingAndOnlyNewDoesAnything) {
    store({});
    EXPECT_TRUE(list_->rows().empty());
    EXPECT_FALSE(list_->hasSelection());
    list_->patientID = 4;
    EXPECT_FALSE(list_->choosePatient());
    // With no answer queued, a patient data dialog shown here would fail the test by itself.
    list_->editSelectedPatient();
    list_->deleteSelectedPatient();
    EXPECT_EQ(list_->patientID, 4);
    EXPECT_TRUE(prompts_->asked().empty());
}

TEST_F(PatientListTest, RowsComeInTheDatabasesOrderWithTheirTexts) {
    store({patient(2, "Pérez", "Ana", "HC-1"), patient(10, "Gómez", "Luis", "")});
    ASSERT_EQ(list_->rows().size(), 2u);
    EXPECT_EQ(shownIds(), (std::vector<std::int32_t>{2, 10}));
    EXPECT_EQ(list_->rows()[0].surname, "Pérez");
    EXPECT_EQ(list_->rows()[0].name, "Ana");
    EXPECT_EQ(list_->rows()[0].hospitalID, "HC-1");
}

struct SortCase {
    const char* name;
    int column;
    std::vector<std::int32_t> order;
};

class PatientListSort : public PatientListTest, public ::testing::WithParamInterface<SortCase> {};

// Each column's order differs from the database's, from a case-sensitive order and, for "N°", from
// the order of the number texts ("10" < "2" < "9").
TEST_P(PatientListSort, AHeaderClickSortsAscendingByThatColumn) {
    const SortCase& row = GetParam();
    // Without regard to case the surnames give Garcia 9, gómez 10, Perez 2; with it, gómez would
    // come last. Hospital numbers sort as text, hc-100 before hc-20 before HC-3, not by their
    // value.
    store({patient(2, "Perez", "Carlos", "hc-20"), patient(10, "gómez", "ana", "HC-3"),
           patient(9, "Garcia", "Beatriz", "hc-100")});
    list_->sortByColumn(row.column);
    EXPECT_EQ(list_->sortColumn, row.column);
    EXPECT_EQ(shownIds(), row.order);
    list_->sortByColumn(row.column);  // a second click keeps the ascending order
    EXPECT_EQ(shownIds(), row.order);
}

const SortCase kSorts[] = {
    {"number", 0, {2, 9, 10}},
    {"surname", 1, {9, 10, 2}},
    {"name", 2, {10, 9, 2}},
    {"hospitalID", 3, {9, 2, 10}},
};
INSTANTIATE_TEST_SUITE_P(Cases, PatientListSort, ::testing::ValuesIn(kSorts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatientListTest, TheSelectedPatientStaysSelectedThroughASortAndIsTheOneChosen) {
    store({patient(2, "B", "b", "2"), patient(10, "A", "a", "10"), patient(9, "C", "c", "9")});
    // Patient 10 is in row 1 at this point; by number the order becomes 2, 9, 10, and the
    // selection has to move with the patient to row 2.
    list_->selectRow(rowOf(10));
    list_->sortByColumn(0);
    EXPECT_EQ(list_->selectedRow(), 2);
    ASSERT_TRUE(list_->choosePatient());
    EXPECT_EQ(list_->patientID, 10);
    EXPECT_EQ(list_->patientSurname, "A");
    EXPECT_EQ(list_->patientName, "a");
    EXPECT_EQ(list_->patientHospitalID, "10");
    list_->sortByColumn(7);  // no such column: nothing changes
    EXPECT_EQ(list_->sortColumn, 0);
    EXPECT_EQ(list_->selectedRow(), 2);
}

TEST_F(PatientListTest, EditingKeepsTheNumberAndThePacemakerModel) {
    PatientData paced = patient(9, "Ruiz", "Eva", "HC-9");
    paced.paceMakerModel = "Medtronic Azure";
    paced.city = "Rosario";
    store({patient(20, "Pérez", "Ana", "HC-20"), paced});
    list_->sortByColumn(0);  // a refill shows the database's order again
    list_->selectRow(rowOf(9));
    // The script receives the whole stored record, with the city and the model that the rows do
    // not show, so what the dialog leaves alone is stored again unchanged.
    list_->answers.push_back([&](bool newPatient, PatientData& record) {
        EXPECT_FALSE(newPatient);
        EXPECT_EQ(record, paced);
        record.surname = "Ruiz Díaz";
        return true;
    });
    list_->editSelectedPatient();
    PatientData stored;
    ASSERT_TRUE(database_->findPatient(9, stored));
    PatientData expected = paced;
    expected.surname = "Ruiz Díaz";
    EXPECT_EQ(stored, expected);
    // The accepted edit refills the list: the rows go from 9, 20 back to 20, 9, and the selection
    // is dropped.
    EXPECT_EQ(shownIds(), (std::vector<std::int32_t>{20, 9}));
    EXPECT_EQ(list_->rows()[1].surname, "Ruiz Díaz");
    EXPECT_FALSE(list_->hasSelection());
}

TEST_F(PatientListTest, CancelledEditsAndAdditionsChangeNothing) {
    store({patient(2, "Pérez", "Ana", "HC-2")});
    const std::string before = folder_.read("PATIENTS");
    list_->selectRow(0);
    // Changes the record and then cancels, so that a list that stored it regardless would be
    // caught by the file's bytes.
    const auto cancel = [](bool, PatientData& record) {
        record.surname = "no guardado";
        return false;
    };
    list_->answers = {cancel, cancel};
    list_->editSelectedPatient();
    list_->addNewPatient();
    EXPECT_EQ(folder_.read("PATIENTS"), before);
    // Unlike an accepted edit, a cancelled one leaves the selection in place.
    EXPECT_EQ(list_->selectedRow(), 0);
}

TEST_F(PatientListTest, ANewPatientStartsEmptyAndGetsANumberOfItsOwn) {
    PatientData paced = patient(9, "Ruiz", "Eva", "HC-9");
    paced.paceMakerModel = "Medtronic Azure";
    store({paced});
    list_->answers.push_back([](bool newPatient, PatientData& record) {
        EXPECT_TRUE(newPatient);
        EXPECT_EQ(record, PatientData{});
        record.surname = "Nuevo";
        return true;
    });
    list_->addNewPatient();
    ASSERT_EQ(list_->rows().size(), 2u);
    const PatientRow added = list_->rows()[1];
    EXPECT_EQ(added.surname, "Nuevo");
    // The script sets no number; with 9 the only one in use, the new patient gets 10.
    EXPECT_EQ(added.id, 10);
    PatientData stored;
    ASSERT_TRUE(database_->findPatient(added.id, stored));
    EXPECT_TRUE(stored.paceMakerModel.empty());
}

TEST_F(PatientListTest, DeletingAsksFirstAndRemovesOnlyOnYes) {
    store({patient(2, "Pérez", "Ana", "HC-2"), patient(9, "Ruiz", "Eva", "HC-9")});
    list_->selectRow(1);
    // The answers are used in order. No leaves row 1 selected, so the second call asks about the
    // same patient without a new selection.
    prompts_->answer(platform::MessageButton::No).answer(platform::MessageButton::Yes);
    list_->deleteSelectedPatient();
    EXPECT_EQ(shownIds(), (std::vector<std::int32_t>{2, 9}));
    list_->deleteSelectedPatient();
    EXPECT_EQ(shownIds(), (std::vector<std::int32_t>{2}));
    PatientData gone;
    EXPECT_FALSE(database_->findPatient(9, gone));
    ASSERT_EQ(prompts_->asked().size(), 2u);
    EXPECT_EQ(prompts_->asked()[0].messageKind, platform::MessageKind::Confirmation);
    EXPECT_EQ(prompts_->messages(), (std::vector<std::string>{kDeleteQuestion, kDeleteQuestion}));
}

} // namespace
