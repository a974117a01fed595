/*
 * Shows the form for a study and its patient under scripted answers, and checks what its fields
 * display, what OK or Cancel leaves in its studyData and patientData, and what the database gives
 * back. The fixture stores one study and points the dialog at it; an answer then plays the user on
 * the shown form and returns the modal result. Tests that follow a birth date into the database
 * write patientData with updatePatient before they show the form again. Date formats and the
 * interface language are global to the process, so changes to them have to be undone for the tests
 * that follow.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "BoxPicture.h"
#include "ScriptedModalRunner.h"
#include "ScriptedRoad.h"
#include "WorkflowTestSupport.h"
#include "components/Guarded.h"
#include "components/LocaleFormats.h"
#include "components/QtPrompts.h"
#include "dialogs/TFormOpenStudy.h"
#include "dialogs/TFormStudyData.h"
#include "workflow/RecordingImportRun.h"
#include "workflow/ReopenedStudy.h"
#include "workflow/StudyDataExchange.h"
#include "database/FixedText.h"
#include "database/StudyFiles.h"
#include "platform/Cp1252.h"
#include "platform/FormatSettings.h"
#include "platform/TDateTime.h"
#include "platform/Translator.h"
#include "study/TZazudiStudy.h"

using namespace zazudi;
using dialogs::TFormStudyData;
using test::ScriptedModalRunner;
using test::pictureOfBox;

namespace {

// The dialog over a database holding one study of "García, Ana" recorded at 09:30:37, shown through
// a scripted runner. The formats are the defaults: the short time "hh:nn" shows no seconds.
class TFormStudyDataTest : public ::testing::Test {
protected:
    // The recording is ten frames of zeros, since these tests look at the data around it and not
    // at the signal. The patient's id is read only after saveStudy, so the dialog gets the id that
    // the stored study carries and its patient lookup finds García.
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
        study_ = &study;
    }

    // Each call gets a fresh runner with a single answer, while dialog_ stays the same object. A
    // test can therefore show the dialog twice and see what the first showing left behind. The
    // answer's return value is what runModal reports, so answers that call accept() or reject()
    // pass on form.result().
    int run(ScriptedModalRunner::Answer answer) {
        auto runner = std::make_shared<ScriptedModalRunner>();
        runner->answer(std::move(answer));
        dialogs::ScopedModalRunner scope(runner);
        return dialogs::runModal(dialog_);
    }

    test::WorkflowDatabase store_;
    // Built from store_.database(), so it has to stay declared after store_.
    TFormStudyData dialog_;
    study::TZazudiStudy* study_ = nullptr;
};

TEST_F(TFormStudyDataTest, AStartWithSecondsSurvivesOkUnderAShortTimeWithoutThem) {
    const int result = run([](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        // The label has no seconds, so a start read back from it would end in 00. The check after
        // OK expects the 37 seconds of the record to be still there.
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
    // An id that no patient of this store has. The same dialog showed Ana a moment ago, so fields
    // that were merely not filled would still hold her name, and OK would file it under the wrong
    // patient.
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
    // Read from the database before the dialog is shown, because showing is what loads
    // patientData; after the cancel both must be equal.
    database::PatientData stored;
    ASSERT_TRUE(store_.database().findPatient(dialog_.studyData.patientId, stored));
    const database::StudyData studyBefore = dialog_.studyData;
    run([](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        form.edSurname->setText("Otro");
        form.cbDoctorName->setEditText("Otro");
        form.memoComments->setPlainText("a\nb\nc");
        // Setting the text from code moves no focus, so the exit handler is called by hand. It
        // folds the third line into the second with a space: "a", "b", "c" becomes "a", "b c".
        form.memoExit(workflow::Memo::Comments);
        EXPECT_EQ(form.memoComments->toPlainText(), "a\nb c");
        form.reject();
        return form.result();
    });
    EXPECT_EQ(dialog_.studyData, studyBefore);
    EXPECT_EQ(dialog_.patientData, stored);
}

TEST_F(TFormStudyDataTest, ANewStudyOpensWithNoBirthDateAndAnEmptyAgeThatThenFollowsTheBirthDate) {
    dialog_.newStudy = true;
    // A new study has no record to load from, so its start and length are handed over by the
    // caller. The start must come out in studyData as 20240311093037, seconds included.
    dialog_.recordingStart = platform::encodeDateTime(2024, 3, 11, 9, 30, 37, 0);
    dialog_.recordingLength = "24:00:00";
    run([](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        EXPECT_EQ(form.edSurname->text(), "");
        EXPECT_EQ(form.edPatientAge->text(), "");
        EXPECT_EQ(form.dtBirthDate->text(), "");
        EXPECT_EQ(form.cbGender->currentIndex(), -1);
        EXPECT_EQ(form.lbRecordingLength->text(), "24:00:00");
        // Typed key by key: the six digits "120319" read as 12/03/2019 on the way, the eight as 1960.
        QTest::keyClicks(form.dtBirthDate, "12031960");
        EXPECT_EQ(form.dtBirthDate->text(), "12031960");
        // Born on 12 March 1960 and recorded on 11 March 2024, one day before the 64th birthday,
        // hence 63. The age follows each key, while the digits get their separators only when the
        // field is left.
        EXPECT_EQ(form.edPatientAge->text(), "63");
        form.dtBirthDateExit();
        EXPECT_EQ(form.dtBirthDate->text(), "12/03/1960");
        // The reverse direction: an age alone gives the first of January of the matching year,
        // 2024 - 45 = 1979. This replaces the birth date typed above, and OK stores both values.
        form.edPatientAge->setText("45");
        form.edPatientAgeExit();
        EXPECT_EQ(form.dtBirthDate->text(), "01/01/1979");
        form.accept();
        return form.result();
    });
    EXPECT_EQ(dialog_.studyData.patientAge, "45");
    EXPECT_EQ(dialog_.patientData.birthDate, "01/01/1979");
    EXPECT_EQ(dialog_.studyData.recordingDateTime, "20240311093037");
}

TEST_F(TFormStudyDataTest, AnEmptyBirthDateStaysEmptyAndANewRecordingTimeMakesUpNoAge) {
    dialog_.newStudy = true;
    dialog_.recordingStart = platform::encodeDateTime(2024, 3, 11, 9, 30, 37, 0);
    const int result = run([](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        form.SBRecordEdit->click();
        // Only the time changes, the day stays 11/03/2024. The seconds now come from the edit, so
        // the record ends in 101500 and no longer in the 37 of recordingStart. A new start has the
        // age worked out again, and without a birth date it must stay empty.
        form.DTPRecordTime->setTime(QTime(10, 15, 0));
        EXPECT_EQ(form.lbRecordingDateTime->text(), "11/03/2024 10:15");
        EXPECT_EQ(form.edPatientAge->text(), "");
        form.accept();
        return form.result();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog_.patientData.birthDate, "");
    EXPECT_EQ(dialog_.studyData.patientAge, "");
    EXPECT_EQ(dialog_.studyData.recordingDateTime, "20240311101500");
}

// A date typed into the birth-date field of the stored study (born 12/03/1960, 63 at the recording
// of 11/03/2024): what the field shows once it is left, whether OK is refused, and what the records
// then hold and the next showing shows.
struct TypedBirthDateCase {
    const char* name;
    const char* typed;
    const char* shown;
    // True when leaving the field shows the message and OK does not close the dialog with
    // Accepted.
    bool refused;
    // The birth date expected after OK; a refused row names the one the patient already had.
    const char* stored;
    const char* age;
};

// The ages count full years at the recording of 11/03/2024: for 25/07/1971 the birthday of 2024 is
// still to come, so 2024 - 1971 - 1 = 52. Two refused rows are well-formed dates: 31/02/1990 is a
// day that does not exist, and 12/03/2024 lies one day after the recording. Refused texts stay in
// the field as typed, so the user can correct them.
const TypedBirthDateCase kTypedBirthDates[] = {
    {"EightDigits", "12031960", "12/03/1960", false, "12/03/1960", "63"},
    {"DayMonthYear", "25/07/1971", "25/07/1971", false, "25/07/1971", "52"},
    {"OneDigitDayAndMonth", "5/7/1971", "05/07/1971", false, "05/07/1971", "52"},
    {"TwoDigitYear", "25/07/71", "25/07/1971", false, "25/07/1971", "52"},
    {"EmptyKeepsTheAge", "", "", false, "", "63"},
    {"NoThirtyFirstOfFebruary", "31/02/1990", "31/02/1990", true, "12/03/1960", "63"},
    {"AfterTheRecording", "12/03/2024", "12/03/2024", true, "12/03/1960", "63"},
    {"NotADate", "marzo", "marzo", true, "12/03/1960", "63"},
};

class TFormStudyDataBirthDates : public TFormStudyDataTest, public ::testing::WithParamInterface<TypedBirthDateCase> {};

TEST_P(TFormStudyDataBirthDates, AreShownAndStoredAsTypedOrRefused) {
    const TypedBirthDateCase& row = GetParam();
    // Gives the row with the emptied birth date an age to keep; the other accepted rows work out
    // their own.
    dialog_.studyData.patientAge = "63";
    database::PatientData before;
    ASSERT_TRUE(store_.database().findPatient(dialog_.studyData.patientId, before));
    const int result = run([&row](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        EXPECT_EQ(form.dtBirthDate->text(), "12/03/1960");
        form.dtBirthDate->setText(QString::fromUtf8(row.typed));
        form.dtBirthDateExit();
        EXPECT_EQ(form.dtBirthDate->text(), QString::fromUtf8(row.shown));
        // isHidden follows the label's own show and hide even while its window is not on the
        // screen, where isVisible would be false in both cases.
        EXPECT_EQ(form.lbBirthDateMessage->isHidden(), !row.refused);
        form.accept();
        // Looked at again after accept(), which must neither reformat an accepted date nor clear a
        // refused one.
        EXPECT_EQ(form.dtBirthDate->text(), QString::fromUtf8(row.shown));
        return form.result();
    });
    EXPECT_EQ(result, row.refused ? QDialog::Rejected : QDialog::Accepted);
    // A refusal must leave the whole patient record as it was, so it is compared with the copy
    // read before the dialog was shown. Nothing new was accepted, so there is no second showing to
    // check.
    if (row.refused) {
        EXPECT_EQ(dialog_.patientData, before);
        return;
    }
    EXPECT_EQ(dialog_.patientData.birthDate, row.stored);
    EXPECT_EQ(dialog_.studyData.patientAge, row.age);
    // Stores what OK left in patientData, so that the second showing checks the whole way: typed,
    // accepted, written and loaded again.
    store_.database().updatePatient(dialog_.patientData);
    run([&row](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        EXPECT_EQ(form.dtBirthDate->text(), QString::fromUtf8(row.stored));
        EXPECT_EQ(form.edPatientAge->text(), QString::fromUtf8(row.age));
        EXPECT_TRUE(form.lbBirthDateMessage->isHidden());
        return int(QDialog::Rejected);
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, TFormStudyDataBirthDates, ::testing::ValuesIn(kTypedBirthDates),
                         [](const auto& info) { return std::string(info.param.name); });

// Under each language's own short date format (Spanish "d/M/yy" among them), a birth date typed with
// a two-digit day and month is shown after OK, stored and shown again exactly as typed.
struct LocaleBirthDateCase {
    const char* name;
    const char* locale;
    // Day 25 cannot be a month, so a form that mixed up the order of day and month could not pass.
    const char* typed;  // 25 July 1971 in the locale's order and separator
};

const LocaleBirthDateCase kLocaleBirthDates[] = {
    {"Spanish", "es_ES", "25/07/1971"},    {"EnglishUs", "en_US", "07/25/1971"},
    {"EnglishUk", "en_GB", "25/07/1971"},  {"Italian", "it_IT", "25/07/1971"},
    {"Portuguese", "pt_PT", "25/07/1971"}, {"PortugueseBrazil", "pt_BR", "25/07/1971"},
};

// Runs the same fixture under another locale's date format. The base constructor has already
// stored the study and built dialog_ under the earlier format, so the dialog has to use the format
// in force when it is shown.
class TFormStudyDataLocaleBirthDates : public TFormStudyDataTest,
                                       public ::testing::WithParamInterface<LocaleBirthDateCase> {
protected:
    void SetUp() override {
        platform::setFormatSettings(components::formatSettingsOf(QLocale(QString::fromUtf8(GetParam().locale))));
    }
    void TearDown() override { platform::setFormatSettings(previous_); }

    // Initialised while the fixture is constructed, before SetUp replaces the settings, so it
    // holds the ones TearDown has to bring back.
    const platform::FormatSettings previous_ = platform::formatSettings();
};

TEST_P(TFormStudyDataLocaleBirthDates, KeepWhatWasTyped) {
    const QString typed = QString::fromUtf8(GetParam().typed);
    const int result = run([&typed](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        form.dtBirthDate->setText(typed);
        form.dtBirthDateExit();
        // With the format "d/M/yy" a plain reformatting would turn 25/07/1971 into 25/7/71; the
        // text must keep its two-digit day and month and its four-digit year.
        EXPECT_EQ(form.dtBirthDate->text(), typed);
        form.accept();
        EXPECT_EQ(form.dtBirthDate->text(), typed);
        return form.result();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    // The record keeps the date in the order it was typed, for en_US "07/25/1971". The age of 52
    // shows that it was also read in that order.
    EXPECT_EQ(dialog_.patientData.birthDate, GetParam().typed);
    EXPECT_EQ(dialog_.studyData.patientAge, "52");
    store_.database().updatePatient(dialog_.patientData);
    run([&typed](QDialog& shown) {
        EXPECT_EQ(dynamic_cast<TFormStudyData&>(shown).dtBirthDate->text(), typed);
        return int(QDialog::Rejected);
    });
}

INSTANTIATE_TEST_SUITE_P(Locales, TFormStudyDataLocaleBirthDates, ::testing::ValuesIn(kLocaleBirthDates),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Pictures to look at: ZAZUDI_MESSAGE_PNG=<folder> writes, in Spanish and English, the dialog
// shown again after a birth date typed with two-digit day and month was stored, and the boxes of a
// study step the database refuses, shown by the real prompts ----

TEST_F(TFormStudyDataTest, PicturesOfTheKeptDateAndTheRefusals) {
    // Without a folder the test is skipped, so ordinary runs write no pictures.
    const char* folder = std::getenv("ZAZUDI_MESSAGE_PNG");
    if (!folder || !*folder) GTEST_SKIP() << "ZAZUDI_MESSAGE_PNG names no folder";
    const platform::FormatSettings previous = platform::formatSettings();
    const struct {
        const char* language;
        const char* locale;
        const char* typed;
    } rows[] = {{"es", "es_ES", "25/07/1971"}, {"en", "en_US", "07/25/1971"}};
    for (const auto& row : rows) {
        // Language and formats are set before the dialog is constructed, so that its texts are
        // made in the row's language. This is also why the loop builds its own dialog and copies
        // only studyData from dialog_.
        platform::translator().setLanguage(row.language);
        platform::setFormatSettings(components::formatSettingsOf(QLocale(QString::fromUtf8(row.locale))));
        const auto fileOf = [&](const char* name) {
            return QString::fromUtf8(folder) + "/" + QString::fromUtf8(name) + "-" + QString::fromUtf8(row.language) +
                   ".png";
        };
        TFormStudyData dialog(nullptr, store_.database());
        dialog.newStudy = false;
        dialog.studyData = dialog_.studyData;
        auto typing = std::make_shared<ScriptedModalRunner>();
        typing->answer([&row](QDialog& shown) {
            auto& form = dynamic_cast<TFormStudyData&>(shown);
            form.dtBirthDate->setText(QString::fromUtf8(row.typed));
            form.dtBirthDateExit();
            form.accept();
            return form.result();
        });
        {
            // The block ends the scope of the typing runner before the next runner takes its
            // place.
            dialogs::ScopedModalRunner scope(typing);
            ASSERT_EQ(dialogs::runModal(dialog), QDialog::Accepted);
        }
        store_.database().updatePatient(dialog.patientData);
        auto shown = std::make_shared<ScriptedModalRunner>();
        // The picture is taken inside the answer, while the dialog is showing the date that has
        // just been stored.
        shown->answer([&](QDialog& again) {
            EXPECT_TRUE(again.grab().save(fileOf("birth-date-kept")));
            return int(QDialog::Rejected);
        });
        {
            dialogs::ScopedModalRunner scope(shown);
            dialogs::runModal(dialog);
        }
        // The study is open in its window while a step wants it closed; a study gone from the index.
        pictureOfBox([&] { components::guarded([&] { store_.database().prepareReprocessing(study_->studyID, {}); }); },
                     fileOf("study-open-refusal"));
        // No study of this store has the id 4711, so reopening it is refused.
        pictureOfBox([&] { components::guarded([&] { workflow::reopenStudy(store_.database(), 4711); }); },
                     fileOf("study-gone-refusal"));
        // The test creates no folder "copia", so there is nothing to list.
        pictureOfBox(
            [&] { components::guarded([&] { database::filesWithExtension(store_.dataFolder() / "copia", ".study"); }); },
            fileOf("folder-unlisted"));
        // A recording file to import that holds nothing, and one whose header is not a header.
        const std::filesystem::path empty = store_.dataFolder() / "empty.ecg";
        const std::filesystem::path blank = store_.dataFolder() / "blank.ecg";
        // The temporary streams close at the end of their statements, so both files are complete
        // on disk before the imports read them. The first stays at zero bytes; the second gets a
        // full header's length of zero bytes, because a std::string is written by its length and
        // does not stop at a null.
        std::ofstream{empty};
        std::ofstream{blank} << std::string(database::kEcgHeaderBytes, '\0');
        // Each import gets its own dialogs and window host, so the first refusal leaves nothing
        // behind for the second.
        const auto import = [&](const std::filesystem::path& file) {
            test::ScriptedRoadDialogs road;
            test::FakeWindowHost host(store_.database());
            workflow::RecordingImportRun(store_.database(), road, host, "Importar Estudio").importRecording(file);
        };
        pictureOfBox([&] { import(empty); }, fileOf("recording-empty"));
        pictureOfBox([&] { import(blank); }, fileOf("recording-unreadable-header"));
    }
    // Later tests in the same process expect the earlier formats and Spanish texts, such as the
    // "Hasta ... caracteres" tooltip.
    platform::setFormatSettings(previous);
    platform::translator().setLanguage("es");
}

TEST_F(TFormStudyDataTest, TheRefusalIsInTheInterfaceLanguage) {
    // Sets the language for the length of the test. It stands before the dialog so that the dialog
    // is built in English, and its destructor brings Spanish back on every way out. dialog_ would
    // not do here, since the fixture built it before the switch.
    struct English {
        English() { platform::translator().setLanguage("en"); }
        ~English() { platform::translator().setLanguage("es"); }
    } language;
    TFormStudyData english(nullptr, store_.database());
    english.newStudy = true;
    english.recordingStart = platform::encodeDateTime(2024, 3, 11, 9, 30, 37, 0);
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        form.dtBirthDate->setText("31/02/1990");
        form.dtBirthDateExit();
        EXPECT_EQ(form.lbBirthDateMessage->text(),
                  QString::fromUtf8("“31/02/1990” is not a valid date. Type it like 25/07/1971 or leave the field empty."));
        return int(QDialog::Rejected);
    });
    dialogs::ScopedModalRunner scope(runner);
    dialogs::runModal(english);
}

TEST_F(TFormStudyDataTest, AtItsOwnSizeTheDialogShowsAWholePhoneNumberAndBirthDate) {
    run([](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        // The size the dialog asks for itself, not one a window manager gave it. activate() lays
        // the fields out at once; otherwise their widths would be settled only by a later event.
        form.resize(form.sizeHint());
        form.layout()->activate();
        // The frame and the text margins of a line edit take a few pixels of each side.
        const auto fits = [](QLineEdit* edit, const QString& value) {
            return edit->width() - 10 >= edit->fontMetrics().horizontalAdvance(value);
        };
        EXPECT_TRUE(fits(form.edPhoneNumber, QStringLiteral("+54 11 4567-8901 int. 2345")));
        EXPECT_TRUE(fits(form.dtBirthDate, QStringLiteral("28/08/1960")));
        EXPECT_TRUE(fits(form.edSurname, QStringLiteral("Fernández Pérez")));
        return int(QDialog::Rejected);
    });
}

TEST_F(TFormStudyDataTest, TheEarlierStudysPatientComesThroughTheChooser) {
    const std::int32_t earlier = dialog_.studyData.id;
    dialog_.newStudy = true;
    // The chooser stands in for picking a study and returns the fixture's own one. A new study
    // opens with an empty surname, so "García" can only have come through it.
    dialog_.setStudyChooser([earlier] { return std::optional<std::int32_t>(earlier); });
    run([](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        form.SpeedButton1Click();
        EXPECT_EQ(form.edSurname->text(), "García");
        EXPECT_EQ(form.dtBirthDate->text(), "12/03/1960");
        return int(QDialog::Rejected);
    });
}

TEST_F(TFormStudyDataTest, WithoutAChooserOfItsOwnTheEarlierStudyIsPickedInTheOpenStudyDialog) {
    const std::int32_t earlier = dialog_.studyData.id;
    dialog_.newStudy = true;
    auto runner = std::make_shared<ScriptedModalRunner>();
    // The answers are used in the order they were added, and the showings are nested: while this
    // first one is still running, each SpeedButton1Click opens another dialog, which takes the
    // next answer. The second answer picks a study and the third rejects.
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
    // The form itself, then one open-study dialog for each of the two clicks.
    ASSERT_EQ(runner->shown().size(), 3u);
    EXPECT_EQ(runner->shown()[1].objectName, "FormOpenStudy");
}

// Key presses of the text's characters, accented letters included (QTest::keyClicks takes ASCII).
void typeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

// Each text control of the dialog, the study property its value ends in, and the capacity of the
// record field that keeps it.
struct TypedField {
    const char* name;
    // A plain function pointer, so that line edits, combo boxes and memos, which are members of
    // different types, fit into one table.
    QWidget* (*control)(TFormStudyData&);
    const char* property;
    // Counted in bytes of the records' code page, not in characters of the UTF-8 text.
    std::size_t capacity;
};

// Each member pointer makes its own function with the signature the table needs. For a combo box
// it gives the inner line edit, which is what takes the keys; this needs an editable combo, since
// any other has no line edit.
template <auto Control>
QWidget* controlOf(TFormStudyData& form) {
    QWidget* control = form.*Control;
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->lineEdit();
    return control;
}

using database::PatientData;
using database::StudyData;
using database::capacityOf;

// The capacities come from the record fields themselves, so a changed field size moves the test
// along with it. Weight and height belong to the study record although their properties start with
// "patient/": they can differ from one study to the next.
const TypedField kTypedFields[] = {
    {"surname", controlOf<&TFormStudyData::edSurname>, "patient/surname", capacityOf<&PatientData::surname>},
    {"name", controlOf<&TFormStudyData::edName>, "patient/name", capacityOf<&PatientData::name>},
    {"weight", controlOf<&TFormStudyData::edPatientWeight>, "patient/weight", capacityOf<&StudyData::patientWeight>},
    {"height", controlOf<&TFormStudyData::edPatientHeight>, "patient/height", capacityOf<&StudyData::patientHeight>},
    {"personID", controlOf<&TFormStudyData::edPersonID>, "patient/personID", capacityOf<&PatientData::personID>},
    {"hospitalID", controlOf<&TFormStudyData::edHospitalID>, "patient/hospitalID", capacityOf<&PatientData::hospitalID>},
    {"socialSecurity", controlOf<&TFormStudyData::edSocialSecurity>, "patient/socialSecurity",
     capacityOf<&PatientData::socialSecurity>},
    {"phoneNumber", controlOf<&TFormStudyData::edPhoneNumber>, "patient/phoneNumber", capacityOf<&PatientData::phoneNumber>},
    {"address", controlOf<&TFormStudyData::edAddress>, "patient/address", capacityOf<&PatientData::address>},
    {"city", controlOf<&TFormStudyData::edCity>, "patient/city", capacityOf<&PatientData::city>},
    {"state", controlOf<&TFormStudyData::edState>, "patient/state", capacityOf<&PatientData::state>},
    {"paceMakerModel", controlOf<&TFormStudyData::edPaceMaker>, "patient/paceMakerModel",
     capacityOf<&PatientData::paceMakerModel>},
    {"institutionName", controlOf<&TFormStudyData::cbInstitutionName>, "institutionName",
     capacityOf<&StudyData::institutionName>},
    {"doctorName", controlOf<&TFormStudyData::cbDoctorName>, "doctorName", capacityOf<&StudyData::doctorName>},
    {"referringDoctorName", controlOf<&TFormStudyData::cbReferringDoctorName>, "referringDoctorName",
     capacityOf<&StudyData::referringDoctorName>},
    {"indication", controlOf<&TFormStudyData::memoIndication>, "indication", capacityOf<&StudyData::indication>},
    {"treatment", controlOf<&TFormStudyData::memoTreatment>, "treatment", capacityOf<&StudyData::treatment>},
    {"comments", controlOf<&TFormStudyData::memoComments>, "comments", capacityOf<&StudyData::comments>},
};

// The text a control shows, in the form its property keeps it (memo lines parted by "\r\n").
std::string keptText(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
    return dynamic_cast<QPlainTextEdit*>(control)->toPlainText().replace("\n", "\r\n").toStdString();
}

// Typing past a field's capacity stops at it, and the study saved from the dialog brings back, when
// it is opened again, every character the field took: no field takes more than the record keeps,
// and no save keeps less than the field took.
TEST_F(TFormStudyDataTest, EveryFieldTakesWhatItsRecordKeepsAndTheSavedStudyGivesItAllBack) {
    study::TZazudiStudy* study = study_;
    std::map<std::string, std::string> typed;
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([&typed](QDialog& shown) {
        auto& form = dynamic_cast<TFormStudyData&>(shown);
        for (const TypedField& field : kTypedFields) {
            QWidget* control = field.control(form);
            // The fixture's study has already filled the surname, the name and the doctor, and old
            // text would use up part of the capacity.
            if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->clear();
            else dynamic_cast<QPlainTextEdit*>(control)->clear();
            // Accented letters are one byte each in the records' code page; the memos take a line
            // break, which they keep as two bytes.
            control->setFocus();
            typeText(control, QStringLiteral("ñ"));
            if (qobject_cast<QPlainTextEdit*>(control)) QTest::keyClick(control, Qt::Key_Return);
            // Four more than the capacity, so the limit is passed whatever was typed before. With
            // a capacity of 20, a line edit would end with the ñ and 19 x, a memo with the ñ, two
            // bytes of line break and 17 x.
            QTest::keyClicks(control, QString(static_cast<qsizetype>(field.capacity) + 4, u'x'));
            typed[field.property] = keptText(control);
            // Measured after conversion, since the ñ takes two bytes in UTF-8 and one in the code
            // page. Equality checks both sides: the field neither stops early nor takes a byte too
            // many.
            EXPECT_EQ(platform::utf8ToCp1252(typed[field.property]).size(), field.capacity) << field.name;
            // The field says where it stops.
            EXPECT_EQ(control->toolTip().toStdString(), "Hasta " + std::to_string(field.capacity) + " caracteres")
                << field.name;
        }
        form.accept();
        return form.result();
    });
    dialogs::ScopedModalRunner scope(runner);
    // Goes through the workflow's own editing step and not a hand-made save, so the way from the
    // dialog's records to the study's properties is tested as well. The callback shows the dialog
    // and reports whether OK was chosen.
    workflow::editStudyData(store_.database(), *study, dialog_,
                            [this] { return dialogs::runModal(dialog_) == QDialog::Accepted; });
    const std::int32_t id = study->studyID;
    // Closed and opened again, so that the properties compared below come from the stored study
    // and not from the object just edited.
    store_.database().closeStudy(study);
    study::TZazudiStudy* reopened = store_.database().openStudy(id);
    ASSERT_NE(reopened, nullptr);
    for (const TypedField& field : kTypedFields) {
        // A property that was not stored reads as empty through operator[] and so differs from the
        // typed text, which always has at least the ñ.
        EXPECT_EQ(reopened->properties[field.property], typed[field.property]) << field.name;
    }
    store_.database().closeStudy(reopened);
}

} // namespace
