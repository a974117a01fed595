#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

#include "ScriptedModalRunner.h"
#include "WorkflowTestSupport.h"
#include "dialogs/TFormOpenStudy.h"
#include "dialogs/TFormStudyData.h"
#include "platform/TDateTime.h"
#include "study/TZazudiStudy.h"

using namespace zazudi;
using dialogs::TFormStudyData;
using test::ScriptedModalRunner;

namespace {

// The dialog over a database holding one study of "García, Ana" recorded at 09:30:37, shown through
// a scripted runner. The formats are the defaults: the short time "hh:nn" shows no seconds.
class TFormStudyDataTest : public ::testing::Test {
protected:
    TFormStudyDataTest() : dialog_(nullptr, store_.database()) {
        study::TZazudiStudy& study = store_.createStudy(250, 10, [](int, int) { return static_cast<signed char>(0); });
        study.properties["patient/surname"] = "García";
        study.properties["patient/name"] = "Ana";
        study.properties["patient/birthDate"] = "12/03/1960";
        study.properties["doctorName"] = "Dra. Pérez";
        study.recordingDateTime = "20240311093037";
        store_.database().saveStudy(study);
        dialog_.newStudy = false;
        dialog_.studyData.id = study.studyID;
        dialog_.studyData.patientId = study.patientID;
        dialog_.studyData.doctorName = "Dra. Pérez";
        dialog_.studyData.recordingDateTime = "20240311093037";
    }

    int run(ScriptedModalRunner::Answer answer) {
        auto runner = std::make_shared<ScriptedModalRunner>();
        runner->answer(std::move(answer));
        dialogs::ScopedModalRunner scope(runner);
        return dialogs::runModal(dialog_);
    }

    test::WorkflowDatabase store_;
    TFormStudyData dialog_;
};

TEST_F(TFormStudyDataTest, AStartWithSecondsSurvivesOkUnderAShortTimeWithoutThem) {
    const int result = run([](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        EXPECT_EQ(form.lbRecordingDateTime->text(), "11/03/2024 09:30");
        EXPECT_EQ(form.edSurname->text(), "García");
        EXPECT_EQ(form.cbDoctorName->currentText(), "Dra. Pérez");
        form.accept();
        return form.result();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog_.studyData.recordingDateTime, "20240311093037");
    EXPECT_EQ(dialog_.patientData.surname, "García");
    EXPECT_EQ(dialog_.patientData.birthDate, "12/03/1960");
}

TEST_F(TFormStudyDataTest, AFailedPatientLookupShowsEmptyFieldsAfterAFoundOne) {
    run([](QDialog& shown) {
        EXPECT_EQ(dynamic_cast<TFormStudyData&>(shown).edName->text(), "Ana");
        return int(QDialog::Rejected);
    });
    dialog_.studyData.patientId = 9999;
    run([](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        EXPECT_EQ(form.edSurname->text(), "");
        EXPECT_EQ(form.edName->text(), "");
        form.accept();
        return form.result();
    });
    EXPECT_EQ(dialog_.patientData.surname, "");
    EXPECT_EQ(dialog_.patientData.name, "");
}

TEST_F(TFormStudyDataTest, CancelAfterEditingLeavesTheStudyAndThePatientAsShown) {
    database::PatientData stored;
    ASSERT_TRUE(store_.database().findPatient(dialog_.studyData.patientId, stored));
    const database::StudyData studyBefore = dialog_.studyData;
    run([](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        form.edSurname->setText("Otro");
        form.cbDoctorName->setEditText("Otro");
        form.memoComments->setPlainText("a\nb\nc");
        form.memoExit(workflow::Memo::Comments);
        EXPECT_EQ(form.memoComments->toPlainText(), "a\nb c");
        form.reject();
        return form.result();
    });
    EXPECT_EQ(dialog_.studyData, studyBefore);
    EXPECT_EQ(dialog_.patientData, stored);
}

TEST_F(TFormStudyDataTest, ANewStudyOpensWithAnEmptyAgeThatThenFollowsTheBirthDate) {
    dialog_.newStudy = true;
    dialog_.recordingStart = platform::encodeDateTime(2024, 3, 11, 9, 30, 37, 0);
    dialog_.recordingLength = "24:00:00";
    run([](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        EXPECT_EQ(form.edSurname->text(), "");
        EXPECT_EQ(form.edPatientAge->text(), "");
        EXPECT_EQ(form.dtBirthDate->date(), QDate::currentDate());
        EXPECT_EQ(form.cbGender->currentIndex(), -1);
        EXPECT_EQ(form.lbRecordingLength->text(), "24:00:00");
        form.dtBirthDate->setDate(QDate(1960, 3, 12));
        EXPECT_EQ(form.edPatientAge->text(), "63");
        form.edPatientAge->setText("45");
        form.edPatientAgeExit();
        EXPECT_EQ(form.dtBirthDate->date(), QDate(1979, 1, 1));
        form.accept();
        return form.result();
    });
    EXPECT_EQ(dialog_.studyData.patientAge, "45");
    EXPECT_EQ(dialog_.patientData.birthDate, "01/01/1979");
    EXPECT_EQ(dialog_.studyData.recordingDateTime, "20240311093037");
}

TEST_F(TFormStudyDataTest, TheEarlierStudysPatientComesThroughTheChooser) {
    const std::int32_t earlier = dialog_.studyData.id;
    dialog_.newStudy = true;
    dialog_.setStudyChooser([earlier] { return std::optional<std::int32_t>(earlier); });
    run([](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        form.SpeedButton1Click();
        EXPECT_EQ(form.edSurname->text(), "García");
        EXPECT_EQ(form.dtBirthDate->date(), QDate(1960, 3, 12));
        return int(QDialog::Rejected);
    });
}

TEST_F(TFormStudyDataTest, WithoutAChooserOfItsOwnTheEarlierStudyIsPickedInTheOpenStudyDialog) {
    const std::int32_t earlier = dialog_.studyData.id;
    dialog_.newStudy = true;
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        form.SpeedButton1Click();
        EXPECT_EQ(form.edSurname->text(), "García");
        form.SpeedButton1Click();  // cancelled: nothing changes
        EXPECT_EQ(form.edSurname->text(), "García");
        return int(QDialog::Rejected);
    });
    runner->answer([earlier](QDialog& shown) {
        dynamic_cast<dialogs::TFormOpenStudy&>(shown).selectedStudyID = earlier;
        return int(QDialog::Accepted);
    });
    runner->reject();
    dialogs::ScopedModalRunner scope(runner);
    dialogs::runModal(dialog_);
    ASSERT_EQ(runner->shown().size(), 3u);
    EXPECT_EQ(runner->shown()[1].objectName, "FormOpenStudy");
}

} // namespace
