/*
 * Checks the path of texts from a study to the dialog's exchange record and back. takeFromStudy
 * fills the exchange, and editStudyData also runs a callback that stands in for the dialog and
 * returns true for OK or false for Cancel. On OK the texts go into the study and it is saved once;
 * on Cancel neither study nor database changes. The fixture counts saves through an overriding
 * database, which each test shares with its store_ and study_.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WorkflowTestSupport.h"
#include "database/TRawFileZazudiDatabase.h"
#include "study/TZazudiStudy.h"
#include "workflow/StudyDataExchange.h"

using namespace zazudi;

namespace {

// The file-backed database, counting the saves of a study.
class CountingDatabase : public database::TRawFileZazudiDatabase {
public:
    // Counts and then passes the call on, so the record is really written and can be read back by
    // the last test.
    void saveStudy(study::TZazudiStudy& study) override {
        ++saves;
        TRawFileZazudiDatabase::saveStudy(study);
    }
    int saves = 0;
};

class StudyDataExchangeTest : public ::testing::Test {
protected:
    StudyDataExchangeTest()
        : store_([] { return std::make_unique<CountingDatabase>(); }),
          database_(static_cast<CountingDatabase&>(store_.database())),
          study_(&store_.createStudy(250, 10, [](int, int) { return static_cast<signed char>(0); })) {
        study_->recordingDateTime = "20240309180037";
        // No length is set among the recorder's texts, so the tests can see how a missing one is
        // treated.
        study_->deviceProperties["device_type"] = "Memory card";
        study_->deviceProperties["battery_load"] = "80%";
        study_->properties["patient/surname"] = "García";
        study_->properties["patient/age"] = "63";
        study_->properties["doctorName"] = "Dra. Pérez";
        study_->properties["comments"] = "línea 1\r\nlínea 2";
        study_->properties["patient/name"] = "Juana";
        database_.saveStudy(*study_);
        // The fixture's own save above has been counted. Starting again from zero lets a test read
        // the number as the saves made by editStudyData alone.
        database_.saves = 0;
    }

    // store_ comes first because the two members below refer to objects it holds.
    test::WorkflowDatabase store_;
    CountingDatabase& database_;
    study::TZazudiStudy* study_;
};

TEST_F(StudyDataExchangeTest, TheStudysTextsReachTheDialogAndTheRecordersTextsAddNoKey) {
    // Copies from before the call. A lookup that inserts a key when it finds none would make the
    // later comparison fail, even though every text looked right.
    const auto deviceBefore = study_->deviceProperties;
    const auto propertiesBefore = study_->properties;
    workflow::StudyDataExchange exchange;
    // Set to the opposite of the expected value, so the check proves that takeFromStudy changes
    // it.
    exchange.newStudy = true;
    workflow::takeFromStudy(*study_, exchange);
    EXPECT_FALSE(exchange.newStudy);
    EXPECT_EQ(exchange.studyData.id, study_->studyID);
    EXPECT_EQ(exchange.studyData.patientId, study_->patientID);
    EXPECT_EQ(exchange.studyData.patientAge, "63");
    EXPECT_EQ(exchange.studyData.doctorName, "Dra. Pérez");
    EXPECT_EQ(exchange.studyData.comments, "línea 1\r\nlínea 2");
    EXPECT_EQ(exchange.studyData.recordingDateTime, "20240309180037");
    EXPECT_EQ(exchange.recordingSource, "Memory card");
    EXPECT_EQ(exchange.recordingBattery, "80%");
    // The recorder gave no length. The exchange gets an empty text, and the study gains no entry
    // for it.
    EXPECT_EQ(exchange.recordingLength, "");
    EXPECT_EQ(study_->deviceProperties, deviceBefore);
    EXPECT_EQ(study_->properties, propertiesBefore);
}

TEST_F(StudyDataExchangeTest, CancelWritesNothingAndSavesNothing) {
    const auto propertiesBefore = study_->properties;
    const auto deviceBefore = study_->deviceProperties;
    workflow::StudyDataExchange exchange;
    // The callback runs once the exchange is filled and before anything is written back. It
    // changes a study text, the start and a patient text, so all three kinds are shown to be
    // dropped when it returns false.
    workflow::editStudyData(database_, *study_, exchange, [&] {
        exchange.studyData.doctorName = "Otro";
        exchange.studyData.recordingDateTime = "20200101000000";
        exchange.patientData.name = "Otra";
        return false;
    });
    EXPECT_EQ(database_.saves, 0);
    EXPECT_EQ(study_->properties, propertiesBefore);
    EXPECT_EQ(study_->deviceProperties, deviceBefore);
    EXPECT_EQ(study_->recordingDateTime, "20240309180037");
}

TEST_F(StudyDataExchangeTest, AnUnchangedAcceptSavesOnceAndKeepsTheStudysTexts) {
    const auto deviceBefore = study_->deviceProperties;
    const std::string name = study_->properties["patient/name"];
    workflow::StudyDataExchange exchange;
    workflow::editStudyData(database_, *study_, exchange, [&] {
        // The dialog's existing-study showing loads the patient record.
        database_.findPatient(exchange.studyData.patientId, exchange.patientData);
        // Sets the name to the text the study had before the edit, so the accept has nothing new
        // to write.
        exchange.patientData.name = name;
        return true;
    });
    // One save must cover study and patient together, even when no text has changed.
    EXPECT_EQ(database_.saves, 1);
    EXPECT_EQ(study_->properties["patient/age"], "63");
    EXPECT_EQ(study_->properties["doctorName"], "Dra. Pérez");
    // The line break inside the comments must survive the trip through the exchange and back.
    EXPECT_EQ(study_->properties["comments"], "línea 1\r\nlínea 2");
    EXPECT_EQ(study_->properties["patient/surname"], "García");
    EXPECT_EQ(study_->properties["patient/name"], "Juana");
    EXPECT_EQ(study_->recordingDateTime, "20240309180037");
    EXPECT_EQ(study_->deviceProperties, deviceBefore);
}

TEST_F(StudyDataExchangeTest, AcceptedTextsReachTheStudyAndItsStoredRecord) {
    workflow::StudyDataExchange exchange;
    workflow::editStudyData(database_, *study_, exchange, [&] {
        exchange.studyData.indication = "Palpitaciones";
        // The start is a member of the study, not one of its properties, so it is checked apart
        // from them.
        exchange.studyData.recordingDateTime = "20240309181500";
        exchange.patientData.surname = "Álvarez";
        exchange.patientData.personID = "12345678";
        return true;
    });
    EXPECT_EQ(study_->properties["indication"], "Palpitaciones");
    EXPECT_EQ(study_->properties["patient/surname"], "Álvarez");
    EXPECT_EQ(study_->properties["patient/personID"], "12345678");
    EXPECT_EQ(study_->recordingDateTime, "20240309181500");
    database::PatientData stored;
    // Reads the patient back from the database by the number the study now holds, which shows that
    // the change reached the stored record and not only the study in memory. ASSERT stops here on
    // a failed lookup, since the record would have nothing to compare.
    ASSERT_TRUE(database_.findPatient(study_->patientID, stored));
    EXPECT_EQ(stored.surname, "Álvarez");
}

} // namespace
