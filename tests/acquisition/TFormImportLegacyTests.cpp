// The earlier-generation import dialog and its run over a study database of the test's own:
// recordings written for each case, the road's dialogs scripted and headless, and what each end
// leaves in the database and tells the user.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "ScriptedRoad.h"
#include "TestLog.h"
#include "TestSupport.h"
#include "WorkflowTestSupport.h"
#include "acquisition/LegacyHeader.h"
#include "acquisition/TFormImportLegacy.h"
#include "database/StudyFiles.h"
#include "database/TZazudiDatabase.h"
#include "platform/Cp1252.h"
#include "platform/FileIO.h"
#include "platform/Prompts.h"
#include "signal/TChannel.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"

namespace zazudi::acquisition {
namespace {

namespace fs = std::filesystem;
using platform::MessageButton;
using workflow::DialogResult;

constexpr const char* kInvalidDate = "Advertencia: La fecha/hora de la grabación no es válida.";
constexpr const char* kProcessNow = "A continuación se procesará el ECG.";
constexpr const char* kNotAcquired = "La adquisición no fue completada. Deberá re-importar el estudio en otro momento.";
constexpr const char* kFailed = "Error al crear estudio: ";

// An earlier-generation recording: date, time and patient in its header, then `seconds` of frames
// whose channel 0 beats once a second.
fs::path writeRecording(const fs::path& file, const char* date, const char* time, const char* patient, int seconds) {
    // The header starts as all zeros, and each write is given one byte less than its field, so the
    // last byte of each text stays zero.
    LegacyHeader header{};
    platform::writeFixedText(header.recordingDate, sizeof header.recordingDate - 1, date);
    platform::writeFixedText(header.recordingTime, sizeof header.recordingTime - 1, time);
    platform::writeFixedText(header.patientName, sizeof header.patientName - 1, patient);
    platform::writeFixedText(header.doctorName, sizeof header.doctorName - 1, "Dr. Ruiz");
    // The buffer is already as long as the data offset, so the frames pushed below start exactly
    // there. With `seconds` at 0 the file ends at that offset and holds no frame at all.
    std::string bytes(static_cast<std::size_t>(kLegacyDataOffset), '\0');
    bytes.replace(0, sizeof header, reinterpret_cast<const char*>(&header), sizeof header);
    for (int frame = 0; frame < seconds * kLegacySamplingRateHz; ++frame) {
        // The first three frames of each second are the beat. At 100 frames a second, the rate the
        // stored studies are checked for, those are frames 0 to 2, then 100 to 102, which is 30 ms
        // each.
        const bool beat = frame % kLegacySamplingRateHz < 3;
        bytes.push_back(beat ? '\x50' : '\0');
        // Each frame has one byte per channel: channel 0 carries the pulse, this one a rounded
        // sine between -10 and 10 that fits a signed byte, and the last stays flat.
        bytes.push_back(static_cast<char>(std::lround(10.0 * std::sin(frame / 10.0))));
        bytes.push_back('\0');
    }
    platform::replaceFileAtomically(file, bytes);
    return file;
}

class TFormImportLegacyTest : public ::testing::Test {
protected:
    TFormImportLegacyTest() {
        // The constructor body runs once all members exist, so the dialog can be handed the
        // scripted dialogs and the window host. The folder is made here because the cases write
        // straight into it.
        dialog_.setRoad(dialogs_, host_);
        fs::create_directories(recordings_);
    }

    bool told(const char* text) const {
        for (const std::string& message : prompts_->messages()) {
            if (message.rfind(text, 0) == 0) return true;
        }
        return false;
    }

    // Order matters from here down. The host and the dialog take the database, recordings_ is
    // built from home_, and installed_ from prompts_, so each must follow what it uses.
    // Destruction runs backwards, which takes the dialog down while its database, prompts and host
    // still exist.
    test::WorkflowDatabase db_;
    test::TempFolder home_;
    fs::path recordings_ = home_ / "KDRT" / "DATA";
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts installed_{prompts_};
    test::ScriptedRoadDialogs dialogs_;
    test::FakeWindowHost host_{db_.database()};
    TFormImportLegacy dialog_{nullptr, db_.database()};
};

TEST_F(TFormImportLegacyTest, ShowingListsTheRememberedFolder) {
    writeRecording(recordings_ / "B.DAT", "25-12-2005", "14:30", "  José Núñez", 1);
    writeRecording(recordings_ / "A.DAT", "01-02-2003", "08:05", "Luis", 1);
    // The form has to be in place before show, as showing is what fills the list. It is given only
    // the home folder; the tool tip check below expects the KDRT/DATA folder under it.
    dialog_.form() = LegacyImportForm(home_.path());
    dialog_.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog_.labelQuenaltDir->toolTip().toStdString(), recordings_.string());
    ASSERT_EQ(dialog_.fileList->topLevelItemCount(), 2);
    const QTreeWidgetItem* second = dialog_.fileList->topLevelItem(1);
    EXPECT_EQ(second->text(0).toStdString(), "B.DAT");
    // The list drops the leading blanks of the header's name, while the import keeps them, as the
    // check for "  Ana" further down shows.
    EXPECT_EQ(second->text(1).toStdString(), "José Núñez");
    EXPECT_EQ(second->text(2).toStdString(), "25-12-2005 14:30");
    EXPECT_EQ(dialog_.fileList->headerItem()->text(2).toStdString(), "Fecha/hora ");
    dialog_.hide();
}

TEST_F(TFormImportLegacyTest, ImportWithoutSelectionDoesNothing) {
    writeRecording(recordings_ / "A.DAT", "01-02-2003", "08:05", "Luis", 1);
    dialog_.form() = LegacyImportForm(home_.path());
    dialog_.show();
    QApplication::processEvents();
    dialog_.fileList->clearSelection();
    dialog_.btImportClick();
    dialog_.hide();
    EXPECT_EQ(dialogs_.acquisitions, 0);
    EXPECT_TRUE(prompts_->asked().empty());
    EXPECT_TRUE(db_.studies().empty());
}

TEST_F(TFormImportLegacyTest, SelectedRowIsImportedAndTheListStays) {
    writeRecording(recordings_ / "A.DAT", "01-02-2003", "08:05", "Luis", 10);
    dialog_.form() = LegacyImportForm(home_.path());
    dialog_.show();
    QApplication::processEvents();
    dialog_.fileList->setCurrentItem(dialog_.fileList->topLevelItem(0));
    // The answer is queued before the click because the question is asked while btImportClick
    // runs. No declines the processing, which leaves the study acquired but unprocessed.
    prompts_->answer(MessageButton::No);
    dialog_.btImportClick();
    EXPECT_TRUE(dialog_.isVisible());
    EXPECT_EQ(dialog_.fileList->topLevelItemCount(), 1);
    dialog_.hide();
    ASSERT_EQ(db_.studies().size(), 1u);
    // The header's date is day first: 01-02-2003 with 08:05 is stored as 20030201080500, the first
    // of February, with the seconds as 00. A month-first reading would give 20030102.
    EXPECT_EQ(db_.studies()[0].recordingDateTime, "20030201080500");
}

// A recording moved away since the listing is reported, and nothing is made of it.
TEST_F(TFormImportLegacyTest, RecordingGoneSinceTheListingMakesNothing) {
    dialog_.importRecording(recordings_ / "GONE.DAT");
    EXPECT_EQ(prompts_->messages(), (std::vector<std::string>{"Error al crear estudio: No se pudo abrir el archivo"}));
    EXPECT_EQ(dialogs_.acquisitions, 0);
    EXPECT_TRUE(db_.studies().empty());
    EXPECT_EQ(db_.patientCount(), 0);
}

// One import, one row: the recording, the scripted answers, and what the database holds after it.
struct ImportRow {
    const char* name;
    const char* date;
    int seconds;
    std::vector<MessageButton> answers;  // the questions in their order
    bool completeAcquisition;
    bool acquisitionThrows;
    DialogResult preProcessing;
    // What is left.
    int studies;  // and patients: always as many
    // This and the next two are compared only when a study is left, so rows with studies at 0 put
    // 0 and an empty text here.
    int status;
    int samples;
    const char* recordingStart;
    std::vector<const char*> told;  // boxes shown, each begins with one of these, in order
};

// Sample counts follow from the length: 10 seconds at 100 samples a second give 1000, 20 give
// 2000. Nine seconds are refused and ten accepted, which pins the shortest usable recording. A
// date that does not exist, or one written with slashes, does not stop the import: the user is
// warned first and the study gets 20010101000000, losing the 14:30 as well.
const ImportRow kImportRows[] = {
    // Nothing after the header, or too little to analyse: no study is made, and the user is told.
    {"HeaderOnly", "25-12-2005", 0, {}, true, false, DialogResult::ok, 0, 0, 0, "", {kFailed}},
    {"NineSeconds", "25-12-2005", 9, {}, true, false, DialogResult::ok, 0, 0, 0, "", {kFailed}},
    {"InvalidDateWarns", "31-02-2005", 10, {MessageButton::No}, true, false, DialogResult::ok, 1,
     database::ACQUIRED_STUDY, 1000, "20010101000000", {kInvalidDate, kProcessNow}},
    {"OtherSeparatorsWarn", "25/12/2005", 10, {MessageButton::No}, true, false, DialogResult::ok, 1,
     database::ACQUIRED_STUDY, 1000, "20010101000000", {kInvalidDate, kProcessNow}},
    // More than one block to copy, so that the cancel comes before the end.
    {"AcquisitionCancelled", "25-12-2005", 60, {}, false, false, DialogResult::ok, 0, 0, 0, "", {kNotAcquired}},
    // A failure before the study holds its recording leaves no study that could never be opened.
    {"AcquisitionFails", "25-12-2005", 10, {}, true, true, DialogResult::ok, 0, 0, 0, "", {kFailed}},
    {"PreProcessingCancelled", "25-12-2005", 10, {MessageButton::Yes}, true, false, DialogResult::cancel, 1,
     database::ACQUIRED_STUDY, 1000, "20051225143000", {kProcessNow, "El procesamiento no fue completado."}},
    {"Processed", "25-12-2005", 20, {MessageButton::Yes}, true, false, DialogResult::ok, 1, database::PROCESSED_STUDY,
     2000, "20051225143000", {kProcessNow}},
};

class LegacyImportEnd : public TFormImportLegacyTest, public testing::WithParamInterface<ImportRow> {};

TEST_P(LegacyImportEnd, LeavesWhatItsEndPromises) {
    const ImportRow& row = GetParam();
    const fs::path file = writeRecording(recordings_ / "PAC.DAT", row.date, "14:30", "  Ana", row.seconds);
    for (const MessageButton answer : row.answers) prompts_->answer(answer);
    dialogs_.completeAcquisition = row.completeAcquisition;
    dialogs_.acquisitionThrows = row.acquisitionThrows;
    dialogs_.preProcessResult = row.preProcessing;
    constexpr const char* kFailureLogged =
        "Importar grabaciones.Error al crear estudio: error reading file (la grabación se cortó)";
    // The log may already hold this line from an earlier case, so the check after the import
    // compares against this count and not against zero.
    const int failuresLogged = test::countLogged(kFailureLogged);

    dialog_.importRecording(file);

    EXPECT_EQ(prompts_->answersLeft(), 0u);
    const std::vector<std::string> messages = prompts_->messages();
    ASSERT_EQ(messages.size(), row.told.size());
    for (std::size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(messages[i].rfind(row.told[i], 0), 0u) << messages[i];
    EXPECT_TRUE(host_.windows.empty());
    EXPECT_FALSE(db_.database().isStudyOpen(1));
    EXPECT_EQ(test::countLogged(kFailureLogged), failuresLogged + (row.acquisitionThrows ? 1 : 0));

    const std::vector<database::StudyData> stored = db_.studies();
    ASSERT_EQ(static_cast<int>(stored.size()), row.studies);
    EXPECT_EQ(db_.patientCount(), row.studies);
    EXPECT_EQ(database::filesWithExtension(db_.dataFolder(), ".ecg").size(), static_cast<std::size_t>(row.studies));
    if (row.studies == 0) return;
    EXPECT_EQ(stored[0].status, row.status);
    EXPECT_EQ(stored[0].recordingDateTime, row.recordingStart);
    EXPECT_EQ(stored[0].ECGSamplingRate, "100");
    EXPECT_EQ(stored[0].doctorName, "Dr. Ruiz");
    database::PatientData patient;
    ASSERT_TRUE(db_.database().findPatient(stored[0].id, patient));
    EXPECT_EQ(patient.name, "  Ana");
    // Opening the study reads it back from the database, so the sample count is that of the stored
    // recording. The open is paired with a closeStudy.
    study::TZazudiStudy* study = db_.database().openStudy(stored[0].id);
    ASSERT_NE(study, nullptr);
    EXPECT_EQ(study->signal->getSampleCount(), row.samples);
    db_.database().closeStudy(study);
}

// Each case takes its row's name, so the names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Ends, LegacyImportEnd, testing::ValuesIn(kImportRows),
                         [](const testing::TestParamInfo<ImportRow>& info) { return std::string(info.param.name); });

// The pre-processing dialog leaves the pacemaker choice and the gains on the study; the study that
// is closed and opened again around the new recording keeps them.
TEST_F(TFormImportLegacyTest, PreProcessingChoicesAreStored) {
    // Both passes run on one database and rewrite the same PAC.DAT, so the second adds another
    // study. ok and ignore must end alike, as processed, while cancel in the table above leaves
    // the study acquired.
    for (const DialogResult preProcessing : {DialogResult::ok, DialogResult::ignore}) {
        const fs::path file = writeRecording(recordings_ / "PAC.DAT", "25-12-2005", "14:30", "Ana", 20);
        prompts_->answer(MessageButton::Yes);
        dialogs_.preProcessResult = preProcessing;
        // Pacemaker analysis on, channel 3 at ±2 mV.
        dialogs_.preProcessChoices = [](study::TZazudiStudy& study) {
            study.signal->setPacemaker(true);
            study.signal->getChannel(2)->setRange(-2.0, 2.0);
        };
        dialog_.importRecording(file);

        const std::vector<database::StudyData> stored = db_.studies();
        ASSERT_FALSE(stored.empty());
        const database::StudyData& last = stored.back();
        EXPECT_EQ(last.status, database::PROCESSED_STUDY) << static_cast<int>(preProcessing);
        EXPECT_TRUE(last.PaceMakerFlag) << static_cast<int>(preProcessing);
        // The values are checked on a study opened anew, so they must have been stored and not
        // just set on the object the dialog changed.
        study::TZazudiStudy* study = db_.database().openStudy(last.id);
        ASSERT_NE(study, nullptr);
        EXPECT_TRUE(study->signal->getPacemaker()) << static_cast<int>(preProcessing);
        EXPECT_DOUBLE_EQ(study->signal->getChannel(2)->getMaximum(), 2.0) << static_cast<int>(preProcessing);
        db_.database().closeStudy(study);
    }
}

} // namespace
} // namespace zazudi::acquisition
