/*
 * Works the patient list dialog, and the data dialog it opens, against a raw-file database in a
 * test folder. Each modal showing takes the next answer queued in the scripted runner, so answers
 * are queued in the order in which the dialogs open: the list first, then each data dialog opened
 * from it. The answers click buttons, fill edits and close the dialog. After the run the tests
 * compare the result, the chosen patient's fields and the stored records.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>

#include "DatabaseTestSupport.h"
#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "database/TRawFileZazudiDatabase.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/TFormPatientList.h"

using namespace zazudi;
using database::PatientData;
using dialogs::TFormPatientData;
using dialogs::TFormPatientList;
using test::ScriptedModalRunner;

namespace {

class TFormPatientListTest : public ::testing::Test {
protected:
    TFormPatientListTest()
        : runner_(std::make_shared<ScriptedModalRunner>()), runnerScope_(runner_),
          prompts_(std::make_shared<test::ScriptedPrompts>()), promptScope_(prompts_) {
        // The database is given no path, so the folder has to be set up before it is constructed.
        // That is why database_ is filled in here and not in the initializer list.
        folder_.create();
        database_ = std::make_unique<database::TRawFileZazudiDatabase>();
    }

    // Adds a patient as the list's "Nuevo..." would, with the pacemaker a recording would give.
    std::int32_t addPatient(const std::string& surname, const std::string& paceMaker = {}) {
        PatientData record;
        record.surname = surname;
        record.name = "Eva";
        record.city = "Rosario";
        record.paceMakerModel = paceMaker;
        database_->addPatient(record);
        // The id is read after the call because addPatient() writes the new number into the
        // record.
        return record.id;
    }

    // The list's next showing: the script works it as a user would. Dialogs it opens take the
    // answers queued after this one.
    void whenListShown(TFormPatientList& list, std::function<void()> work) {
        // The work is stored and runs only inside runModal(), so whatever it captures by reference
        // must live until then. It has to close the list itself, as the answer passes on the
        // result the list has afterwards.
        runner_->answer([&list, work = std::move(work)](QDialog&) {
            work();
            return list.result();
        });
    }

    // The name must be the object name of a line edit in the form: findChild() gives null for any
    // other, and the pointer is used at once.
    static QString edit(TFormPatientData& form, const char* name) {
        return form.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }

    // Declared first and so destroyed last, after the database that keeps its files there.
    test::DatabaseFolder folder_;
    std::shared_ptr<ScriptedModalRunner> runner_;
    dialogs::ScopedModalRunner runnerScope_;
    std::shared_ptr<test::ScriptedPrompts> prompts_;
    platform::ScopedPrompts promptScope_;
    std::unique_ptr<database::TRawFileZazudiDatabase> database_;
};

TEST_F(TFormPatientListTest, WithoutPatientsOnlyCancelAndNewAreEnabled) {
    TFormPatientList list(nullptr, *database_);
    whenListShown(list, [&] {
        EXPECT_EQ(list.listPatients->topLevelItemCount(), 0);
        EXPECT_FALSE(list.btOK->isEnabled());
        EXPECT_FALSE(list.btEdit->isEnabled());
        EXPECT_FALSE(list.btDelete->isEnabled());
        EXPECT_TRUE(list.btCancel->isEnabled());
        EXPECT_TRUE(list.btNew->isEnabled());
        // Calls the action directly, past the disabled button, so the check for a selection inside
        // the action is tested too.
        list.ActionOKExecute();  // no selection: stays open
        EXPECT_TRUE(list.isVisible());
        list.btCancel->click();
    });
    EXPECT_EQ(dialogs::runModal(list), QDialog::Rejected);
}

TEST_F(TFormPatientListTest, AnEditThroughTheDataDialogKeepsNumberAndPacemakerAndANewPatientStartsEmpty) {
    const std::int32_t paced = addPatient("Ruiz", "Medtronic Azure");
    TFormPatientList list(nullptr, *database_);
    // Queued first because the list is shown first, though its work is still running when the two
    // answers below are used: each click on Edit or New opens a data dialog, and returns only when
    // that dialog's answer has closed it.
    whenListShown(list, [&] {
        list.listPatients->setCurrentItem(list.listPatients->topLevelItem(0));
        EXPECT_TRUE(list.btEdit->isEnabled());
        list.btEdit->click();
        EXPECT_EQ(list.listPatients->topLevelItem(0)->text(1), QStringLiteral("Ruiz Díaz"));
        EXPECT_FALSE(list.btEdit->isEnabled()) << "the refill leaves no row selected";
        list.btNew->click();
        ASSERT_EQ(list.listPatients->topLevelItemCount(), 2);
        list.btCancel->click();
    });
    // The edit's answer. It changes only the surname, so city and pacemaker must come back from
    // the database as they were added.
    runner_->answer([](QDialog& dialog) {
        auto& form = static_cast<TFormPatientData&>(dialog);
        EXPECT_EQ(form.windowTitle().toStdString(), "Datos del paciente");
        EXPECT_EQ(edit(form, "edSurname"), QStringLiteral("Ruiz"));
        EXPECT_EQ(edit(form, "edCity"), QStringLiteral("Rosario"));
        form.findChild<QLineEdit*>(QStringLiteral("edSurname"))->setText(QStringLiteral("Ruiz Díaz"));
        form.btOKClick();
        return form.result();
    });
    runner_->answer([](QDialog& dialog) {
        auto& form = static_cast<TFormPatientData&>(dialog);
        // The showing before this one held Ruiz's data, so an edit that is not empty would mean
        // that the old record leaked into the new patient.
        for (QLineEdit* shown : form.edits) EXPECT_TRUE(shown->text().isEmpty()) << shown->objectName().toStdString();
        form.findChild<QLineEdit*>(QStringLiteral("edName"))->setText(QStringLiteral("Luis"));
        form.btOK->click();
        return form.result();
    });
    dialogs::runModal(list);
    EXPECT_EQ(runner_->answersLeft(), 0u);
    // Three showings: the list at index 0, the edit at 1 and the new patient at 2.
    ASSERT_EQ(runner_->shown().size(), 3u);
    EXPECT_EQ(runner_->shown()[1].objectName, QStringLiteral("FormPatientData"));

    PatientData stored;
    ASSERT_TRUE(database_->findPatient(paced, stored));
    EXPECT_EQ(stored.surname.str(), "Ruiz Díaz");
    EXPECT_EQ(stored.paceMakerModel.str(), "Medtronic Azure");
    EXPECT_EQ(stored.city.str(), "Rosario");
    // Numbers are given in sequence, so the patient added through the dialog has the one after
    // Ruiz's.
    ASSERT_TRUE(database_->findPatient(paced + 1, stored));
    EXPECT_EQ(stored.name.str(), "Luis");
    EXPECT_TRUE(stored.surname.empty());
    EXPECT_TRUE(stored.paceMakerModel.empty());
}

TEST_F(TFormPatientListTest, ADoubleClickClosesWithThatRowsPatientAndCancelKeepsTheLastChoice) {
    addPatient("Ruiz");
    const std::int32_t chosen = addPatient("Alba");
    TFormPatientList list(nullptr, *database_);
    whenListShown(list, [&] {
        // Sorts by surname, which puts Alba in row 0 although she was added second. The row's
        // number is compared with hers before it is used.
        list.listPatientsColumnClick(1);
        QTreeWidgetItem* first = list.listPatients->topLevelItem(0);
        EXPECT_EQ(first->text(0), QString::number(chosen));
        list.listPatients->setCurrentItem(first);
        // Emitting the signal selects nothing by itself, so the row is made current first, as a
        // real double click would do.
        Q_EMIT list.listPatients->itemDoubleClicked(first, 0);
    });
    EXPECT_EQ(dialogs::runModal(list), QDialog::Accepted);
    EXPECT_EQ(list.patientID, chosen);
    EXPECT_EQ(list.patientSurname, "Alba");
    EXPECT_EQ(list.patientName, "Eva");
    EXPECT_EQ(list.patientHospitalID, "");

    // The same dialog is shown again. The rows are back in the database's order with Ruiz first,
    // even though sortColumn still says 1. Selecting Ruiz and then rejecting must leave patientID
    // at Alba's number.
    whenListShown(list, [&] {
        EXPECT_EQ(list.listPatients->topLevelItem(0)->text(1), QStringLiteral("Ruiz")) << "shown in the database's order";
        EXPECT_EQ(list.sortColumn, 1);
        list.listPatients->setCurrentItem(list.listPatients->topLevelItem(0));
        list.reject();
    });
    EXPECT_EQ(dialogs::runModal(list), QDialog::Rejected);
    EXPECT_EQ(list.patientID, chosen);
}

} // namespace
