/*
 * Drives the settings dialogs for analysis, gain, filters, leads, language and institution data,
 * and the settings classes behind them, then checks what was shown, stored and said. A dialog test
 * queues an answer in a ScriptedModalRunner, installs it with a ScopedModalRunner and calls the
 * matching config function; the answer fills the widgets, calls accept() and returns the dialog's
 * result. Preferences are then read back through setting(), while a study is checked in memory and
 * through dataFiles() taken before and after. The expected texts are Spanish, so a test that
 * switches the translator or the number format has to put it back.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPixmap>
#include <QImage>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QRadioButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "BoxPicture.h"
#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "WorkflowTestSupport.h"
#include "app/TFormAnalysisConfig.h"
#include "app/TFormColorCodeConfig.h"
#include "app/TFormFilterConfig.h"
#include "app/TFormGainConfig.h"
#include "app/TFormInstitutionDataConfig.h"
#include "app/TFormLanguageConfig.h"
#include "app/TFormLeadsConfig.h"
#include "app/TMainForm.h"
#include "components/LocaleFormats.h"
#include "components/QtPrompts.h"
#include "dialogs/TFormAuxConfig.h"
#include "dialogs/TFormPatientData.h"
#include "dialogs/TFormStudyData.h"
#include "platform/Prompts.h"
#include <QAction>
#include "database/TRawFileZazudiDatabase.h"
#include "database/DamagedFiles.h"
#include "platform/FileError.h"
#include "platform/FormatSettings.h"
#include "platform/OfflineUpdateChecker.h"
#include "platform/Registry.h"
#include "platform/UserErrorText.h"
#include "platform/Translator.h"
#include "signal/TChannel.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/WholeRecording.h"

using namespace zazudi;
using app::AnalysisSettings;
using test::pictureOfBox;
using app::FilterSettings;
using app::GainSettings;
using app::LanguageSettings;
using app::LeadsSettings;
using test::ScriptedModalRunner;
using test::ScriptedPrompts;

namespace {

// A study database of its own, scripted prompts and a scripted modal runner.
class SettingsDialogsTest : public ::testing::Test {
protected:
    // The initialisers run in declaration order, so prompts_ exists by the time promptScope_ takes
    // it. The fixture keeps its own pointer to the same object, which is how the tests read the
    // messages and script the answers.
    SettingsDialogsTest() : prompts_(std::make_shared<ScriptedPrompts>()), promptScope_(prompts_) {}

    database::TRawFileZazudiDatabase& database() { return store_.database(); }

    // A study whose channels are named I, II, III (as many as asked) with gains of +/-4 mV.
    study::TZazudiStudy& makeStudy(int channels) {
        // The patient is added before the study is created. The returned reference points to a
        // study obtained from database(), so a test that closes it must not use the reference
        // afterwards.
        database::PatientData patient;
        patient.surname = "Prueba";
        database().addPatient(patient);
        database::StudyData record;
        record.studyDateTime = "20240311093000";
        record.recordingDateTime = "20240309180000";
        record.ECGSampleFormat = "signed char";
        record.ECGChannels = std::to_string(channels);
        record.ECGSamplingRate = "250";
        record.ECGResolution = "8";
        record.ECGGainMin = "-4.00";
        record.ECGGainMax = "4.00";
        // Any count other than 2 gets three names, so call makeStudy() with 2 or 3; another number
        // would leave ECGChannels and the list of names out of step.
        record.ECGChannelNames = channels == 2 ? "0=I;1=II" : "0=I;1=II;2=III";
        study::TZazudiStudy& study = *database().createStudy(record);
        // Appends 1000 frames, four seconds at 250 samples a second. The values run from 0 to 49,
        // well inside a signed char, and each channel is one step ahead of the one before: at
        // frame 49 channel 0 holds 49 and channel 1 holds 0.
        test::appendFrames(*study.signal, 0, 1000, [](int channel, int frame) {
            return static_cast<signed char>((frame + channel) % 50);
        });
        // Saving here puts the study's files on disk before the caller takes its first dataFiles()
        // snapshot, so a later difference comes from the dialog under test.
        database().saveStudy(study);
        return study;
    }

    // Every file below the data folder with its bytes.
    std::map<std::string, std::string> dataFiles() {
        // Keyed by path, so two snapshots compare equal whatever order the folder is walked in. A
        // file added, removed or changed by one byte makes them differ; times and empty folders do
        // not count. Some tests store settings and still expect equal snapshots, so they depend on
        // settings being kept outside these files.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(store_.dataFolder())) {
            if (!entry.is_regular_file()) continue;
            // Binary mode keeps the bytes as they are on disk, without any conversion of line
            // ends.
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }

    // Also gives the built-in default for a key that was not written, as the elevation limit of
    // \"1.0\" shows in the test of a refused fifth row. A matching value is therefore no proof by
    // itself that a dialog wrote it.
    std::string setting(const char* key) { return database().getConfigValue(key); }

    test::WorkflowDatabase store_;
    std::shared_ptr<ScriptedPrompts> prompts_;
    // Must stay below prompts_: it is built from it, and members are destroyed in reverse order,
    // so the scope ends while the fixture still holds the prompts.
    platform::ScopedPrompts promptScope_;
};

// The refusal for a text that does read as a number but is zero or negative. Text that is no
// number at all gets another message, which quotes what was typed.
const char* const kPositive = "Debe ingresar un valor numérico positivo.";
const char* const kTime = "Debe ingresar una hora válida (hh:mm).";

// ---- Analysis parameters ----

struct TypedCase {
    // Becomes the end of the test's name through the generator of the suite, so it must be unique
    // within the suite and made of letters, digits or underscores.
    const char* name;
    const char* text;
    // The time tests compare this text with the result. The lead name tests look just at whether
    // it is null, so \"ok\" there is a mark and not an expected value.
    const char* kept;  // null: refused
};

// The separators of the Spanish, Italian and Portuguese users, for the time of a test.
class SpanishNumbers {
public:
    // Starts from a copy of the settings in force and changes the two separators, so the other
    // format fields keep their values and the destructor can put the whole set back.
    SpanishNumbers() : previous_(platform::formatSettings()) {
        platform::FormatSettings spanish = previous_;
        spanish.decimalSeparator = ",";
        spanish.thousandSeparator = ".";
        platform::setFormatSettings(spanish);
    }
    // Runs also when a failed ASSERT leaves the test early, so the Spanish separators do not leak
    // into the next test.
    ~SpanishNumbers() { platform::setFormatSettings(previous_); }
    // A copy would restore the format a second time, at the end of its own life, perhaps in the
    // middle of a test that has set another one.
    SpanishNumbers(const SpanishNumbers&) = delete;
    SpanishNumbers& operator=(const SpanishNumbers&) = delete;

private:
    platform::FormatSettings previous_;
};

// A number as the analyses read it, or refused, under the English format and the Spanish one.
struct NumberCase {
    const char* name;
    const char* text;
    // One typed text has two expected results because the point and the comma swap roles between
    // the formats: \"1,5\" is refused in English and kept as \"1.5\" in Spanish.
    const char* englishKept;  // null: refused
    const char* spanishKept;
};

class AnalysisNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(AnalysisNumbers, PositiveNumbersAreReadInTheUsersFormatAndKeptWithAPoint) {
    const NumberCase& row = GetParam();
    // The ASSERT inside returns from this lambda and not from the test, so the Spanish reading is
    // still checked after the English one has failed. It also guards the dereference of kept on
    // the next line.
    const auto expect = [&row](const char* kept, const char* format) {
        const AnalysisSettings::Checked checked = AnalysisSettings::checkedNumber(row.text);
        if (kept) {
            ASSERT_TRUE(checked.kept.has_value()) << format << ": " << checked.refusal;
            EXPECT_EQ(*checked.kept, kept) << format;
        } else {
            // The streamed message is evaluated just when the expectation fails, which is when
            // kept holds a value, so the dereference does not touch an empty optional.
            EXPECT_FALSE(checked.kept.has_value()) << format << ": " << *checked.kept;
            EXPECT_FALSE(checked.refusal.empty()) << format;
        }
    };
    // The English check has to come first: the SpanishNumbers object made after it stays in force
    // until the end of the test.
    expect(row.englishKept, "English");
    const SpanishNumbers spanish;
    expect(row.spanishKept, "Spanish");
}

// Shared with the locale test further down. In Spanish the point separates thousands, so \"1.000\"
// is 1000 there and 1 in English, while \"0.5\" is refused because one digit does not make a group
// of three. The kept text has a decimal point and no grouping in both formats: \"1.234,5\" becomes
// \"1234.5\".
const NumberCase kNumberCases[] = {
    {"zero", "0", nullptr, nullptr},
    {"negative", "-5", nullptr, nullptr},
    {"letters", "abc", nullptr, nullptr},
    {"empty", "", nullptr, nullptr},
    {"infinity", "inf", nullptr, nullptr},
    {"notANumber", "nan", nullptr, nullptr},
    {"exponent", "1e999", nullptr, nullptr},
    {"trailingText", "12abc", nullptr, nullptr},
    {"leadingBlank", " 120", "120", "120"},
    {"half", "0.5", "0.5", nullptr},
    {"decimalComma", "1,5", nullptr, "1.5"},
    {"thousandsPoint", "1.000", "1", "1000"},
    {"thousandsComma", "1,000", "1000", "1"},
    {"groupedWithDecimals", "1.234,5", nullptr, "1234.5"},
};
INSTANTIATE_TEST_SUITE_P(Cases, AnalysisNumbers, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The refusal says why: a text the format reads in two ways is told apart from one that is no number.
TEST(AnalysisNumbersRefusal, SaysWhyTheTextIsRefused) {
    // In this format the point groups thousands, yet \"2.5\" has a single digit after it, so it
    // could be meant as two and a half: that is the ambiguous case. \"-5\" reads well as a number
    // and fails just for its sign, hence the other message.
    const SpanishNumbers spanish;
    EXPECT_EQ(AnalysisSettings::checkedNumber("2.5").refusal,
              "«2.5» puede leerse como dos números distintos. Escriba los decimales tras «,» y los miles en grupos de "
              "tres cifras, por ejemplo 1.234,5.");
    EXPECT_EQ(AnalysisSettings::checkedNumber("12abc").refusal, "«12abc» no es un número. Escriba, por ejemplo, 1.234,5.");
    EXPECT_EQ(AnalysisSettings::checkedNumber("-5").refusal, kPositive);
}

// What is kept is the number, not the typed text: a long text gives a short setting.
TEST(AnalysisNumbersLength, AKeptNumberFitsASettingWhateverItsTypedLength) {
    // A one and 300 zeros are 301 typed characters. The value still fits a double, whose limit is
    // near 1.8e308, and is written in the six characters \"1e+300\".
    const AnalysisSettings::Checked checked = AnalysisSettings::checkedNumber("1" + std::string(300, '0'));
    ASSERT_TRUE(checked.kept.has_value());
    EXPECT_EQ(*checked.kept, "1e+300");
    EXPECT_LE(checked.kept->size(), static_cast<std::size_t>(AnalysisSettings::kMaxText));
}

class AnalysisTimes : public ::testing::TestWithParam<TypedCase> {};

// A blank in the tens place of the hour counts as zero, so \" 7:30\" is kept as \"07:30\". A text
// with the colon but no digits is refused just as an empty one is.
TEST_P(AnalysisTimes, TimesOfDayAreKeptWithTwoHourDigits) {
    const TypedCase& row = GetParam();
    const auto kept = AnalysisSettings::checkedTime(row.text).kept;
    if (row.kept) {
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(*kept, row.kept);
    } else {
        EXPECT_FALSE(kept.has_value()) << *kept;
    }
}

// The limits are tested from both sides: 23:59 and 00:00 are the last and first times accepted,
// 24:00 and 12:60 are one step beyond for the hour and the minute.
INSTANTIATE_TEST_SUITE_P(Cases, AnalysisTimes,
                         ::testing::Values(TypedCase{"untouched", "  :  ", nullptr}, TypedCase{"empty", "", nullptr},
                                           TypedCase{"hour24", "24:00", nullptr},
                                           TypedCase{"minute60", "12:60", nullptr},
                                           TypedCase{"blankHour", " 7:30", "07:30"},
                                           TypedCase{"lastMinute", "23:59", "23:59"},
                                           TypedCase{"midnight", "00:00", "00:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Spanish locale (a decimal comma in the C library) changes none of the readings.
TEST(AnalysisNumbersSpanish, ReadTheSameUnderADecimalCommaLocale) {
    // Changes the C library's locale and leaves the program's own format settings alone, so the
    // English column of the table is still the one that applies: \"0.5\" stays 0.5 and \"1,5\"
    // stays refused.
    test::GlobalLocale spanish("es_ES.UTF-8");
    if (!spanish.active()) GTEST_SKIP() << "es_ES.UTF-8 is not installed";
    for (const NumberCase& row : kNumberCases) {
        const auto kept = AnalysisSettings::checkedNumber(row.text).kept;
        EXPECT_EQ(kept.has_value(), row.englishKept != nullptr) << row.name;
        // Both sides are checked because the expectation above does not stop the loop; a row that
        // differs there must not dereference an empty optional or compare with null.
        if (kept && row.englishKept) {
            EXPECT_EQ(*kept, row.englishKept) << row.name;
        }
    }
}

// The rows are checked and stored one after the other, so a refusal at the fifth leaves the first
// four in the settings. The study is different: neither its parameters in memory nor its files may
// change unless the whole dialog is accepted.
TEST_F(SettingsDialogsTest, AnalysisRefusedAtRowFiveKeepsRowsOneToFourAndLeavesTheStudyAlone) {
    study::TZazudiStudy& study = makeStudy(3);
    const auto before = dataFiles();
    const auto paramsBefore = study.analysisParams;
    app::TFormAnalysisConfig dialog(nullptr, database());
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([](QDialog& shown) {
        auto& form = dynamic_cast<app::TFormAnalysisConfig&>(shown);
        // Needs one entry for each of the AnalysisSettings::kParameters rows, since the loop below
        // indexes it by row. The fifth text, \"0\", is the one refused; the four times after it
        // are valid.
        const char* typed[] = {"130", "50", "2.5", "1.5", "0", "12:00", "18:00", "00:00", "06:00"};
        for (std::size_t row = 0; row < AnalysisSettings::kParameters; ++row) form.settingEdits[row]->setText(typed[row]);
        form.accept();
        // A refused accept() leaves the dialog open, so visibility tells a refusal from an OK that
        // closed it.
        EXPECT_TRUE(form.isVisible());
        return form.result();
    });
    runner->reject();
    {
        // The scripted runner has to be installed before the config function shows its dialog,
        // since its queued answer stands in for the user. The block ends the scope before the
        // results are checked.
        dialogs::ScopedModalRunner scope(runner);
        app::configAnalysis(dialog, database(), &study);
    }
    EXPECT_EQ(setting("analysis/arrhythmia/tachycardiaBPMLimit"), "130");
    EXPECT_EQ(setting("analysis/arrhythmia/bradycardiaBPMLimit"), "50");
    EXPECT_EQ(setting("analysis/arrhythmia/pauseInterval"), "2.5");
    EXPECT_EQ(setting("analysis/ST/depressionLimit"), "1.5");
    EXPECT_EQ(setting("analysis/ST/elevationLimit"), "1.0");  // the built-in default: never written
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{kPositive});
    // Memory and disk are checked apart, because parameters changed in memory and not yet saved
    // would not show up in dataFiles().
    EXPECT_EQ(study.analysisParams, paramsBefore);
    EXPECT_EQ(dataFiles(), before);
}

// The study's group shows the values its analyses take: its own, and for a value it lacks (a study
// saved empty by an earlier version) the setting in force; OK then needs no typing and stores all nine.
TEST_F(SettingsDialogsTest, AnalysisShowsTheStudysValuesInForceAndOkStoresThem) {
    study::TZazudiStudy& study = makeStudy(3);
    // Sets up the three states a value can have: one of the study's own, one missing from the map
    // and one present but empty. The last two must both fall back on the settings written just
    // below.
    study.analysisParams["arrhythmia/pauseInterval"] = "2.5";
    study.analysisParams.erase("HRV/asleepEndTime");
    study.analysisParams["ST/elevationLimit"] = "";
    database().setConfigValue("analysis/HRV/asleepEndTime", "05:30");
    database().setConfigValue("analysis/ST/elevationLimit", "1.5");
    app::TFormAnalysisConfig dialog(nullptr, database());
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([](QDialog& shown) {
        auto& form = dynamic_cast<app::TFormAnalysisConfig&>(shown);
        // These are the texts shown under Spanish separators, so the study's \"2.5\" appears as
        // \"2,5\". The last row shows 05:30 and the fifth 1,5, both taken from the settings
        // because the study has no value for them.
        const char* inForce[] = {"120", "60", "2,5", "1", "1,5", "12:00", "18:00", "00:00", "05:30"};
        for (std::size_t row = 0; row < AnalysisSettings::kParameters; ++row) {
            EXPECT_TRUE(form.studyEdits[row]->isEnabled()) << row;
            EXPECT_EQ(form.studyEdits[row]->text(), inForce[row]) << row;
        }
        // The point groups thousands here, so this is one thousand and is stored as \"1000\". The
        // other eight rows are left as shown, which proves that the displayed texts are accepted
        // back.
        form.studyEdits[0]->setText("1.000");
        form.accept();
        return form.result();
    });
    {
        const SpanishNumbers spanish;
        dialogs::ScopedModalRunner scope(runner);
        app::configAnalysis(dialog, database(), &study);
    }
    EXPECT_TRUE(prompts_->messages().empty());
    // The map type, transparent comparator included, must be the one of study.analysisParams,
    // because two std::map objects compare only when their types are the same. The values are in
    // stored form: shown as \"2,5\", kept as \"2.5\".
    const std::map<std::string, std::string, std::less<>> stored = {
        {"arrhythmia/tachycardiaBPMLimit", "1000"}, {"arrhythmia/bradycardiaBPMLimit", "60"},
        {"arrhythmia/pauseInterval", "2.5"},        {"ST/depressionLimit", "1"},
        {"ST/elevationLimit", "1.5"},               {"HRV/awakeStartTime", "12:00"},
        {"HRV/awakeEndTime", "18:00"},              {"HRV/asleepStartTime", "00:00"},
        {"HRV/asleepEndTime", "05:30"}};
    EXPECT_EQ(study.analysisParams, stored);
}

// With no study the right-hand fields are disabled and empty. An empty text would be refused as a
// number, so the lack of messages shows that accept() skips the study's rows when no study is
// open.
TEST_F(SettingsDialogsTest, AnalysisWithoutAStudyDisablesTheStudysGroup) {
    app::TFormAnalysisConfig dialog(nullptr, database());
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([](QDialog& shown) {
        auto& form = dynamic_cast<app::TFormAnalysisConfig&>(shown);
        EXPECT_FALSE(form.studyEdits[0]->isEnabled());
        EXPECT_EQ(form.studyEdits[0]->text(), "");
        EXPECT_EQ(form.settingEdits[0]->text(), "120");
        form.accept();
        return form.result();
    });
    dialogs::ScopedModalRunner scope(runner);
    app::configAnalysis(dialog, database(), nullptr);
    EXPECT_TRUE(prompts_->messages().empty());
    EXPECT_EQ(setting("analysis/HRV/awakeStartTime"), "12:00");
}

// ---- ECG gain ----

const char* const kGainRange = "La ganancia debe estar entre 0.10 y 100.00 milivolts, con dos decimales como máximo.";

struct GainCase {
    const char* name;
    const char* text;
    const char* kept;     // null: refused
    // Compared with the complete list of messages, so a refusal must give this text once and
    // nothing else.
    const char* message;  // the refusal's
};

// Joins the database and prompts of the fixture with the parameter of the case, which lets a
// parameterised test call setting() and read prompts_.
class GainTyped : public SettingsDialogsTest, public ::testing::WithParamInterface<GainCase> {};

// The new-study gain is kept as typed, in the file's form, or refused with the reason: a gain the
// study files would keep as another one is no gain to accept.
TEST_P(GainTyped, TheNewStudyGainIsStoredAsTypedOrRefused) {
    // Works on GainSettings without a dialog: load(), set the fields as the widgets would, then
    // accept(), which returns kAccepted or the code of the field it refused.
    const GainCase& row = GetParam();
    GainSettings gain(database());
    gain.load();
    gain.userGain = true;
    gain.defaultGain = row.text;
    const int refused = gain.accept();
    if (row.kept) {
        EXPECT_EQ(refused, GainSettings::kAccepted);
        EXPECT_EQ(setting("adquisition/ECGGain"), row.kept);
        EXPECT_EQ(setting("adquisition/userDefinedECGGain"), "1");
    } else {
        EXPECT_EQ(refused, GainSettings::kDefaultGain);
        EXPECT_EQ(prompts_->messages(), std::vector<std::string>{row.message});
        // Still \"0\" although userGain was set to true above: the switch to a gain of the user's
        // own is not stored when the gain itself is refused.
        EXPECT_EQ(setting("adquisition/userDefinedECGGain"), "0");
    }
}

// The cases run under the English format. \"1,000\" therefore reads as one thousand and fails on
// the range, whereas \"2,5\" has a comma without three digits behind it and is called ambiguous.
// \"2.555\" lies inside the range but has a third decimal, and a number typed with an exponent is
// not taken as one.
INSTANTIATE_TEST_SUITE_P(
    Cases, GainTyped,
    ::testing::Values(GainCase{"point", "4.5", "4.50", nullptr}, GainCase{"twoDecimals", "2.55", "2.55", nullptr},
                      GainCase{"lowest", "0.1", "0.10", nullptr}, GainCase{"highest", "100", "100.00", nullptr},
                      GainCase{"thousandth", "0.001", nullptr, kGainRange},
                      GainCase{"threeDecimals", "2.555", nullptr, kGainRange},
                      GainCase{"aboveARecorder", "1,000", nullptr, kGainRange},
                      GainCase{"exponent", "1e300", nullptr, "«1e300» no es un número. Escriba, por ejemplo, 1,234.5."},
                      GainCase{"decimalComma", "2,5", nullptr,
                               "«2,5» puede leerse como dos números distintos. Escriba los decimales tras «.» y los miles "
                               "en grupos de tres cifras, por ejemplo 1,234.5."},
                      GainCase{"trailingText", "12abc", nullptr, "«12abc» no es un número. Escriba, por ejemplo, 1,234.5."},
                      GainCase{"zero", "0", nullptr, kPositive}, GainCase{"negative", "-1", nullptr, kPositive},
                      GainCase{"empty", "", nullptr, "«» no es un número. Escriba, por ejemplo, 1,234.5."},
                      GainCase{"infinity", "inf", nullptr, "«inf» no es un número. Escriba, por ejemplo, 1,234.5."}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored gain is read more leniently than a typed one. \"2,5\" in the settings loads as \"2.50\"
// under the English format, where the same text typed by the user is refused as ambiguous.
TEST_F(SettingsDialogsTest, GainStoredWithACommaReadsAsTheDecimalNumber) {
    database().setConfigValue("adquisition/userDefinedECGGain", "1");
    database().setConfigValue("adquisition/ECGGain", "2,5");
    GainSettings gain(database());
    gain.load();
    EXPECT_EQ(gain.defaultGain, "2.50");
}

TEST_F(SettingsDialogsTest, GainOfATwoChannelStudyShowsTwoRowsAndTakesACommaGain) {
    study::TZazudiStudy& study = makeStudy(2);
    // What the open study's displays read.
    const std::unique_ptr<workflow::WholeRecording> shown = workflow::displayedRecording(study);
    // The recording used by the displays was made above, before the dialog runs, so the last
    // checks show that a new gain reaches a display that is already open.
    app::TFormGainConfig dialog(nullptr, database());
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([](QDialog& shown) {
        auto& form = dynamic_cast<app::TFormGainConfig&>(shown);
        EXPECT_TRUE(form.rbDeviceGain->isChecked());
        // While the recorder's own gain is chosen, the field for the user's gain stays empty.
        EXPECT_EQ(form.edDefaultGain->text(), "");
        // A Qt widget counts as visible only when its window is shown too, so these checks belong
        // inside the answer, while the dialog is up. The index is the channel number from 0, so
        // row 2 is the third channel, which this study lacks.
        EXPECT_TRUE(form.edCurrGainChannel[1]->isVisible());
        EXPECT_FALSE(form.edCurrGainChannel[2]->isVisible());
        EXPECT_EQ(form.edCurrGainChannel[0]->text(), "4,00");
        form.edCurrGainChannel[1]->setText("2,5");
        form.accept();
        return form.result();
    });
    {
        const SpanishNumbers spanish;
        dialogs::ScopedModalRunner scope(runner);
        app::configECGGain(dialog, database(), &study);
    }
    EXPECT_EQ(study.signal->getChannel(0)->getMaximum(), 4.0);
    EXPECT_EQ(study.signal->getChannel(1)->getMaximum(), 2.5);
    // One typed gain sets both ends of the range: 2.5 gives a maximum of 2.5 and a minimum of
    // -2.5.
    EXPECT_EQ(study.signal->getChannel(1)->getMinimum(), -2.5);
    EXPECT_EQ(shown->getChannel(1)->getMaximum(), 2.5);
    EXPECT_EQ(setting("adquisition/userDefinedECGGain"), "0");
}

// The gain for new studies is stored before the channels are checked, so it survives both the
// refusal and the cancel that follows. The study's own gains are not touched.
TEST_F(SettingsDialogsTest, GainRefusedAtAChannelKeepsTheNewStudySettingAndTheStudy) {
    study::TZazudiStudy& study = makeStudy(3);
    const auto before = dataFiles();
    app::TFormGainConfig dialog(nullptr, database());
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([](QDialog& shown) {
        auto& form = dynamic_cast<app::TFormGainConfig&>(shown);
        // click() goes through the button as a user would and emits clicked(), which setChecked()
        // does not.
        form.rbUserGain->click();
        form.edDefaultGain->setText("3");
        form.edCurrGainChannel[2]->setText("inf");
        form.accept();
        EXPECT_TRUE(form.isVisible());
        form.reject();
        return form.result();
    });
    {
        dialogs::ScopedModalRunner scope(runner);
        app::configECGGain(dialog, database(), &study);
    }
    EXPECT_EQ(setting("adquisition/ECGGain"), "3.00");
    EXPECT_EQ(study.signal->getChannel(2)->getMaximum(), 4.0);
    EXPECT_EQ(dataFiles(), before);
}

// A channel gain the study files cannot keep as typed is refused with the reason, before anything
// is written; the gains accepted then come back whole, every channel's, when the study is opened again.
TEST_F(SettingsDialogsTest, ChannelGainsAreKeptAsTypedOrRefusedBeforeTheStudyChanges) {
    study::TZazudiStudy& study = makeStudy(3);
    // Copied now because the study is closed before it is opened again by this number.
    const std::int32_t id = study.studyID;
    const auto before = dataFiles();
    struct Typed {
        const char* text;
        const char* message;
    };
    // Under the Spanish format \"0,001\" and \"250\" are good numbers that lie outside the limits
    // of 0,10 and 100,00. The other two fail earlier, while the text is being read, and so get a
    // message that quotes it.
    const Typed refusals[] = {
        {"0,001", "La ganancia debe estar entre 0,10 y 100,00 milivolts, con dos decimales como máximo."},
        {"1e300", "«1e300» no es un número. Escriba, por ejemplo, 1.234,5."},
        {"250", "La ganancia debe estar entre 0,10 y 100,00 milivolts, con dos decimales como máximo."},
        {"2.5", "«2.5» puede leerse como dos números distintos. Escriba los decimales tras «,» y los miles en grupos "
                "de tres cifras, por ejemplo 1.234,5."},
    };
    app::TFormGainConfig dialog(nullptr, database());
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([&](QDialog& shown) {
        auto& form = dynamic_cast<app::TFormGainConfig&>(shown);
        for (const Typed& typed : refusals) {
            form.edCurrGainChannel[1]->setText(QString::fromUtf8(typed.text));
            form.accept();
            EXPECT_TRUE(form.isVisible()) << typed.text;
            // The messages add up over the loop, so the last one belongs to the accept() just
            // made.
            EXPECT_EQ(prompts_->messages().back(), typed.message);
        }
        // Compared while the dialog is still open and before the good gains are typed, so the
        // check covers just the refusals.
        EXPECT_EQ(dataFiles(), before);
        // 0.25 and 12.75 have exact binary values, so the comparisons after reopening can ask for
        // equality. The third channel is left as loaded and must come back as 4.0.
        form.edCurrGainChannel[0]->setText("0,25");
        form.edCurrGainChannel[1]->setText("12,75");
        form.accept();
        return form.result();
    });
    {
        const SpanishNumbers spanish;
        dialogs::ScopedModalRunner scope(runner);
        app::configECGGain(dialog, database(), &study);
    }
    // One message for each refused text and none for the final accept().
    EXPECT_EQ(prompts_->messages().size(), std::size(refusals));
    // Closing and opening again makes the checks below depend on what the files hold and not on
    // the study that was changed in memory.
    database().closeStudy(&study);
    study::TZazudiStudy* reopened = database().openStudy(id);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->signal->getChannel(0)->getMaximum(), 0.25);
    EXPECT_EQ(reopened->signal->getChannel(1)->getMaximum(), 12.75);
    EXPECT_EQ(reopened->signal->getChannel(2)->getMaximum(), 4.0);
    database().closeStudy(reopened);
}

// ---- ECG filters ----

TEST_F(SettingsDialogsTest, FiltersOfAFreshInstallAreBaselineAndFiftyHertz) {
    FilterSettings filters(database());
    filters.load();
    EXPECT_TRUE(filters.baseline);
    EXPECT_TRUE(filters.filter);
    EXPECT_EQ(filters.noise, FilterSettings::Noise::Notch50hz);
}

// The stored names are compared by letter case: the known one is \"notch50hz\", so this spelling
// selects no filter. Pressing OK then replaces the unknown text with \"no\".
TEST_F(SettingsDialogsTest, FilterNamedInAnotherLetterCaseIsNoFilterAndIsStoredNo) {
    database().setConfigValue("filter/noise", "Notch50hz");
    app::TFormFilterConfig dialog(nullptr, database());
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([](QDialog& shown) {
        auto& form = dynamic_cast<app::TFormFilterConfig&>(shown);
        EXPECT_FALSE(form.checkFilter->isChecked());
        // The buttons for the kind of filter follow the check box and are disabled while it is
        // off.
        EXPECT_FALSE(form.rbNotch50hz->isEnabled());
        form.accept();
        return form.result();
    });
    dialogs::ScopedModalRunner scope(runner);
    app::configFilter(dialog);
    EXPECT_EQ(setting("filter/noise"), "no");
}

// The baseline choice is written before the kind of filter is checked, so it stays stored although
// the dialog refuses and is then cancelled. The noise setting keeps its earlier \"no\".
TEST_F(SettingsDialogsTest, FilterOnWithoutAKindIsRefusedAfterTheBaselineIsWritten) {
    database().setConfigValue("filter/noise", "no");
    app::TFormFilterConfig dialog(nullptr, database());
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([](QDialog& shown) {
        auto& form = dynamic_cast<app::TFormFilterConfig&>(shown);
        form.checkBaseline->setChecked(false);
        // The stored \"no\" leaves no kind selected, so switching the filter on enables the
        // buttons without choosing one. That is the state accept() has to refuse.
        form.checkFilter->setChecked(true);
        EXPECT_TRUE(form.rbNotch60hz->isEnabled());
        form.accept();
        EXPECT_TRUE(form.isVisible());
        form.reject();
        return form.result();
    });
    dialogs::ScopedModalRunner scope(runner);
    app::configFilter(dialog);
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{"Debe seleccionar un tipo de filtro"});
    EXPECT_EQ(setting("filter/baseline"), "no");
    EXPECT_EQ(setting("filter/noise"), "no");
}

// ---- ECG leads ----

class LeadNames : public ::testing::TestWithParam<TypedCase> {};

TEST_P(LeadNames, NamesTheStudyFilesCanHold) {
    const TypedCase& row = GetParam();
    // refusal() returns null for a good name and otherwise the reason, so both sides are reduced
    // to accepted or not before they are compared.
    EXPECT_EQ(LeadsSettings::refusal(row.text) == nullptr, row.kept != nullptr);
}

// The limit is 19 characters and counts characters, not bytes: nineteen \"ñ\" take 38 bytes in
// UTF-8 and pass, while twenty plain letters do not. A semicolon separates the entries of a
// channel list such as \"0=I;1=II\", so it cannot be part of a name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeadNames,
    ::testing::Values(TypedCase{"empty", "", nullptr}, TypedCase{"blanks", " \t ", nullptr},
                      TypedCase{"semicolon", "V1;V2", nullptr}, TypedCase{"comma", "V1,V2", nullptr},
                      TypedCase{"twentyCharacters", "abcdefghijklmnopqrst", nullptr},
                      TypedCase{"nineteenCharacters", "abcdefghijklmnopqrs", "ok"},
                      TypedCase{"nineteenTwoByteCharacters", "ñññññññññññññññññññ", "ok"},
                      TypedCase{"blanksAround", " V5 ", "ok"}),
    [](const auto& info) { return std::string(info.param.name); });

// The default leads are stored first, then the study's rows are checked as a whole before one is
// applied. The first row's \"aVR\" is valid, yet channel 0 keeps the name \"I\" because the second
// row is refused.
TEST_F(SettingsDialogsTest, LeadsRefusedAtTheSecondStudyRowThenCancelledChangeNoStudy) {
    study::TZazudiStudy& study = makeStudy(3);
    const auto before = dataFiles();
    app::TFormLeadsConfig dialog(nullptr, database());
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([](QDialog& shown) {
        auto& form = dynamic_cast<app::TFormLeadsConfig&>(shown);
        EXPECT_EQ(form.edDefaultLead[0]->currentText(), "Canal 1");
        form.edDefaultLead[0]->setEditText("V5");
        form.edCurrLead[0]->setEditText("aVR");
        form.edCurrLead[1]->setEditText("V1;V2");
        form.accept();
        EXPECT_TRUE(form.isVisible());
        form.reject();
        return form.result();
    });
    {
        dialogs::ScopedModalRunner scope(runner);
        app::configECGLeads(dialog, database(), &study);
    }
    EXPECT_EQ(prompts_->messages().size(), 1U);
    // The settings number the leads from 1 and the dialog's rows start at 0, so row 0 is stored as
    // lead1.
    EXPECT_EQ(setting("adquisition/lead1"), "V5");
    // getName() is compared as a C string; EXPECT_EQ would compare the two pointers instead of the
    // text.
    EXPECT_STREQ(study.signal->getChannel(0)->getName(), "I");
    EXPECT_EQ(dataFiles(), before);
}

// \"II\" and \"ii\" must count as different names, otherwise the dialog would take the row for
// unchanged and save nothing.
TEST_F(SettingsDialogsTest, LeadsChangedOnlyInLetterCaseAreSaved) {
    study::TZazudiStudy& study = makeStudy(2);
    const std::unique_ptr<workflow::WholeRecording> shown = workflow::displayedRecording(study);
    const auto before = dataFiles();
    app::TFormLeadsConfig dialog(nullptr, database());
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->answer([](QDialog& shown) {
        auto& form = dynamic_cast<app::TFormLeadsConfig&>(shown);
        EXPECT_FALSE(form.edCurrLead[2]->isVisible());
        form.edCurrLead[1]->setEditText("ii");
        form.accept();
        return form.result();
    });
    {
        dialogs::ScopedModalRunner scope(runner);
        app::configECGLeads(dialog, database(), &study);
    }
    EXPECT_STREQ(study.signal->getChannel(1)->getName(), "ii");
    // The display's recording was made before the dialog ran and must follow the new name without
    // being made again.
    EXPECT_STREQ(shown->getChannel(1)->getName(), "ii");
    EXPECT_NE(dataFiles(), before);
}

// OK with nothing edited must leave the study's files as they were, byte for byte.
TEST_F(SettingsDialogsTest, LeadsAcceptedUnchangedWriteNoStudy) {
    study::TZazudiStudy& study = makeStudy(3);
    const auto before = dataFiles();
    app::TFormLeadsConfig dialog(nullptr, database());
    auto runner = std::make_shared<ScriptedModalRunner>();
    runner->accept();
    {
        dialogs::ScopedModalRunner scope(runner);
        app::configECGLeads(dialog, database(), &study);
    }
    EXPECT_EQ(dataFiles(), before);
}

// ---- Languages ----

TEST_F(SettingsDialogsTest, LanguagesOfferTheInstalledCataloguesAfterTheSystemDefault) {
    // The empty code is the system default and comes first, followed by the installed languages in
    // alphabetical order. A domain without catalogues still offers that one entry, so the list is
    // not empty.
    const auto codes = LanguageSettings::offeredCodes("default");
    EXPECT_EQ(codes, (std::vector<std::string>{"", "en", "es", "it", "pt"}));
    EXPECT_EQ(LanguageSettings::offeredCodes("NoSuchDomain"), std::vector<std::string>{""});
}

struct LanguageCase {
    const char* name;
    const char* stored;
    // Index into the list of codes given to LanguageSettings, where 0 is the system default:
    // \"es\" is 2 and \"it\" is 3.
    std::size_t entry;
    const char* kept;
};

class LanguageStored : public SettingsDialogsTest, public ::testing::WithParamInterface<LanguageCase> {};

// The stored code is matched without regard to letter case, so \"ES\" selects entry 2 and is
// written back as \"es\". A code that is not offered, such as \"de\", falls to entry 0, and
// accept() then replaces it with the empty text.
TEST_P(LanguageStored, SelectsTheMatchingCodeAndStoresIt) {
    const LanguageCase& row = GetParam();
    database().setConfigValue("language/application", row.stored);
    // The lists are passed in directly, so the result does not depend on the installed catalogues.
    // The report list holds just the system default, which is why language/report ends up empty.
    LanguageSettings languages(database(), {"", "en", "es", "it", "pt"}, {""});
    languages.load();
    EXPECT_EQ(languages.appIndex, row.entry);
    languages.accept();
    EXPECT_EQ(setting("language/application"), row.kept);
    EXPECT_EQ(setting("language/report"), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageStored,
                         ::testing::Values(LanguageCase{"capitals", "ES", 2, "es"},
                                           LanguageCase{"uninstalled", "de", 0, ""},
                                           LanguageCase{"none", "", 0, ""}, LanguageCase{"italian", "it", 3, "it"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogsTest, LanguageNamesAreShownInTheInterfaceLanguage) {
    platform::translator().setLanguage("en");
    app::TFormLanguageConfig dialog(nullptr, database());
    // The dialog takes its texts when it is made, so the language can go back at once. Doing this
    // before the ASSERT keeps English from staying in force if the count is wrong.
    platform::translator().setLanguage("es");
    // The system default and four languages. Their order is that of the offered codes, so entry 2
    // is \"es\".
    ASSERT_EQ(dialog.cbAppLanguage->count(), 5);
    EXPECT_EQ(dialog.cbAppLanguage->itemText(0).toStdString(), "(system default)");
    EXPECT_EQ(dialog.cbAppLanguage->itemText(2).toStdString(), "Spanish");
    // The report offers the languages of its installed "ZazudiReport" catalogues, named the same way.
    ASSERT_EQ(dialog.cbReportLanguage->count(), 5);
    EXPECT_EQ(dialog.cbReportLanguage->itemText(2).toStdString(), "Spanish");
}

// ---- The main window's commands ----

TEST_F(SettingsDialogsTest, TheMainWindowsCommandsShowTheirDialogs) {
    // The count after construction is the base for the later comparison, so messages from making
    // the window are not charged to the commands.
    app::TMainForm form(database());
    const std::size_t messagesBefore = prompts_->messages().size();  // what making the window said
    const std::pair<app::Command, const char*> commands[] = {
        {app::Command::ConfigAnalysis, "FormAnalysisConfig"}, {app::Command::ConfigECGGain, "FormGainConfig"},
        {app::Command::ConfigECGLeads, "FormLeadsConfig"},    {app::Command::ConfigFilter, "FormFilterConfig"},
        {app::Command::ConfigLanguage, "FormLanguageConfig"},
        {app::Command::ConfigInstitutionData, "FormInstitutionDataConfig"}};
    auto runner = std::make_shared<ScriptedModalRunner>();
    // One OK is queued per command, since each action shows one dialog.
    for (std::size_t i = 0; i < std::size(commands); ++i) runner->accept();
    {
        dialogs::ScopedModalRunner scope(runner);
        for (const auto& [command, name] : commands) form.action(command)->trigger();
    }
    // Must be an ASSERT: the loop below indexes shown() by command and would run past its end if a
    // dialog had not come up.
    ASSERT_EQ(runner->shown().size(), std::size(commands));
    for (std::size_t i = 0; i < std::size(commands); ++i)
        EXPECT_EQ(runner->shown()[i].objectName.toStdString(), commands[i].second);
    // Each OK without a study wrote the settings only.
    EXPECT_EQ(prompts_->messages().size(), messagesBefore);
    // The filter dialog wrote back the defaults it had loaded, in the exact spelling that load()
    // recognises.
    EXPECT_EQ(setting("filter/noise"), "notch50hz");
    EXPECT_EQ(setting("adquisition/userDefinedECGGain"), "0");
}

// ---- Pictures to look at: ZAZUDI_DIALOG_PNG=<folder> writes each dialog in English, Spanish and
// Italian, and the boxes that refuse a typed number ----

TEST_F(SettingsDialogsTest, PicturesOfTheDialogs) {
    // Skipped unless the variable names a folder. The folder has to exist beforehand, because
    // saving a picture does not create it.
    const char* folder = std::getenv("ZAZUDI_DIALOG_PNG");
    if (!folder || !*folder) GTEST_SKIP() << "ZAZUDI_DIALOG_PNG names no folder";
    study::TZazudiStudy& study = makeStudy(3);
    // Kept by hand here, as the loop sets a different format for each language, and restored after
    // the last one.
    const platform::FormatSettings previousFormats = platform::formatSettings();
    for (const char* language : {"en", "es", "it"}) {
        platform::translator().setLanguage(language);
        const bool english = std::string(language) == "en";
        platform::FormatSettings formats = previousFormats;
        formats.decimalSeparator = english ? "." : ",";
        formats.thousandSeparator = english ? "," : ".";
        platform::setFormatSettings(formats);
        // Builds names such as \"gain-es.png\" inside the chosen folder, so the pictures of one
        // dialog in the three languages do not overwrite each other.
        const auto fileOf = [&](const char* name) {
            return QString::fromUtf8(folder) + "/" + QString::fromUtf8(name) + "-" + QString::fromUtf8(language) +
                   ".png";
        };
        // The refusals of a typed number, each raised by its dialog's OK.
        const char* ambiguous = english ? "2,5" : "2.5";
        for (const auto& [typed, name] : {std::pair{ambiguous, "refusal-ambiguous"}, std::pair{"12abc", "refusal-not-a-number"}}) {
            app::TFormAnalysisConfig analysis(nullptr, database());
            auto runner = std::make_shared<ScriptedModalRunner>();
            // The text and the file name are copied into the answer, so it holds its own pointers
            // and does not refer to the loop's bindings.
            runner->answer([&, typed = typed, name = name](QDialog& shown) {
                auto& form = dynamic_cast<app::TFormAnalysisConfig&>(shown);
                form.settingEdits[2]->setText(QString::fromUtf8(typed));
                // accept() is handed over as a callback because the message box appears while it
                // runs; pictureOfBox() needs the call to raise the box it is to save under that
                // name.
                pictureOfBox([&form] { form.accept(); }, fileOf(name));
                // Ends the dialog as cancelled once the picture has been taken.
                return int(QDialog::Rejected);
            });
            dialogs::ScopedModalRunner scope(runner);
            dialogs::runModal(analysis);
        }
        {
            app::TFormGainConfig gain(nullptr, database());
            // runModal() is called directly, without configECGGain() and its study, so the channel
            // gains have to be filled in here for the dialog to have rows to show.
            gain.settings().channelGain = {4.0, 4.0, 4.0};
            auto runner = std::make_shared<ScriptedModalRunner>();
            runner->answer([&](QDialog& shown) {
                auto& form = dynamic_cast<app::TFormGainConfig&>(shown);
                // Read as a number in the current format, then refused for being under the lowest
                // gain, so the box shows the range and not a reading error.
                form.edCurrGainChannel[1]->setText(english ? "0.001" : "0,001");
                pictureOfBox([&form] { form.accept(); }, fileOf("refusal-gain"));
                return int(QDialog::Rejected);
            });
            dialogs::ScopedModalRunner scope(runner);
            dialogs::runModal(gain);
        }
        // The hourly grid's refusal, put together as the tables view does.
        pictureOfBox(
            [&] {
                // This refusal takes a QLocale and not the program's format settings. Italian is
                // given the Spanish locale, which has the same decimal comma and thousands point.
                platform::prompts().showError(
                    components::typedNumberRefusal(QString::fromUtf8(ambiguous), english ? QLocale(QLocale::English)
                                                                                  : QLocale(QLocale::Spanish, QLocale::Spain))
                        .toStdString() +
                    "\n" + platform::trWith("La columna '%s' conserva su valor anterior.", {"FC min."}));
            },
            fileOf("refusal-hourly"));
        // Shows a dialog through a runner of its own, saves what it looks like and ends it as
        // cancelled. The callers set up the dialog's data first, since nothing can be changed
        // between showing and saving.
        auto picture = [&](QDialog& dialog, const char* name) {
            auto runner = std::make_shared<ScriptedModalRunner>();
            runner->answer([&](QDialog& shown) {
                EXPECT_TRUE(shown.grab().save(fileOf(name)));
                return int(QDialog::Rejected);
            });
            dialogs::ScopedModalRunner scope(runner);
            dialogs::runModal(dialog);
        };
        dialogs::TFormStudyData studyData(nullptr, database());
        studyData.newStudy = false;
        studyData.studyData.id = study.studyID;
        studyData.studyData.patientId = study.patientID;
        picture(studyData, "study-data");
        dialogs::TFormPatientData patient(nullptr);
        patient.newPatient = true;
        picture(patient, "patient-data");
        app::TFormAnalysisConfig analysis(nullptr, database());
        // As with the gains, no config function is involved: the dialog is told that a study is
        // open and receives its values row by row, each looked up under the key that studyKey()
        // gives for the row.
        analysis.settings().studyOpen = true;
        for (std::size_t row = 0; row < AnalysisSettings::kParameters; ++row)
            analysis.settings().studyValues[row] = study.analysisParams[AnalysisSettings::studyKey(row)];
        picture(analysis, "analysis");
        app::TFormGainConfig gain(nullptr, database());
        gain.settings().channelGain = {4.0, 4.0, 4.0};
        picture(gain, "gain");
        app::TFormFilterConfig filters(nullptr, database());
        picture(filters, "filters");
        app::TFormLeadsConfig leads(nullptr, database());
        leads.settings().studyOpen = true;
        leads.settings().studyLeads = {"I", "II", "III"};
        picture(leads, "leads");
        app::TFormLanguageConfig languages(nullptr, database());
        picture(languages, "language");
        // A real picture in the test's own data folder, so the institution dialog has a logo to
        // preview.
        const std::filesystem::path logo = store_.dataFolder() / "logo.png";
        QImage square(100, 100, QImage::Format_RGB32);
        square.fill(Qt::darkCyan);
        square.save(QString::fromStdString(logo.string()));
        // The first heading is the default and fills its fields; the second has no pictures or
        // address lines, so the list shows both kinds.
        database().headings = {{"Hospital Central", "Servicio de Cardiología", logo.string(), "", "1",
                                "Av. Siempreviva 742", "Tel. 555-0100", "true"},
                               {"Clínica Norte", "Dr. Gómez", "", "", "0", "", "", "false"}};
        app::TFormInstitutionDataConfig institution(nullptr, database());
        picture(institution, "institution");
        {
            // OK on a logo that is not there.
            app::TFormInstitutionDataConfig refusing(nullptr, database());
            auto runner = std::make_shared<ScriptedModalRunner>();
            runner->answer([&](QDialog& shown) {
                auto& form = dynamic_cast<app::TFormInstitutionDataConfig&>(shown);
                // The fields belong to a heading being edited, so editing has to start before the
                // logo is changed and OK is pressed.
                form.btEditClick();
                form.editLogo->setText(QString::fromStdString((store_.dataFolder() / "logo-gone.png").string()));
                pictureOfBox([&form] { form.btOKClick(); }, fileOf("refusal-logo"));
                return int(QDialog::Rejected);
            });
            dialogs::ScopedModalRunner scope(runner);
            dialogs::runModal(refusing);
        }
        // The messages that name what failed, on what, and what to do: the settings file found
        // damaged at start-up, the data folder refused or not made, a full disk, the update check
        // without a source, and Help without its manual.
        const std::filesystem::path home = "/home/ana";
        const std::filesystem::path settingsFile = home / ".config/Tobris/registry";
        pictureOfBox(
            [&] {
                database::reportRefusedSettings({platform::RegistryRefusal{
                    "damaged registry file", "line 2: neither a key nor a value", settingsFile,
                    settingsFile.string() + ".bad"}});
            },
            fileOf("message-damaged-settings"));
        const std::filesystem::path dataFolder = home / ".local/share/Tobris/QuenaltZazudi";
        using platform::FileError;
        // The errors are built by hand, so no disk has to be filled and no folder spoiled. ENOTDIR
        // says that a part of the path is not a folder and ENOSPC that the device is full; the two
        // failures with 0 come without a system error.
        const std::pair<FileError, const char*> fileFailures[] = {
            {FileError(platform::fileErrors::create, dataFolder, ENOTDIR, FileError::Target::Folder),
             "message-data-folder"},
            {FileError(platform::fileErrors::foreignFolder, dataFolder, 0, FileError::Target::Folder),
             "message-foreign-folder"},
            {FileError(platform::fileErrors::sharedFolder, dataFolder, 0, FileError::Target::Folder),
             "message-shared-folder"},
            {FileError(platform::fileErrors::write, dataFolder / "00000001.beats", ENOSPC), "message-disk-full"}};
        for (const auto& [failure, name] : fileFailures) {
            pictureOfBox([&failure] { platform::prompts().showError(platform::userErrorText(failure)); },
                         fileOf(name));
        }
        {
            // The store, the checker and the window are declared in this order because each is
            // handed to the next; they are destroyed in reverse, so the window goes before the
            // checker it uses.
            platform::RegistryStore updateSettings(store_.dataFolder() / "updates");
            platform::OfflineUpdateChecker checker(updateSettings);
            platform::setUpUpdateChecker(checker);
            app::TMainForm form(database(), &checker);
            pictureOfBox([&form] { form.checkForUpdatesAction()->trigger(); }, fileOf("message-updates"));
            // The catalogues without the manuals beside them.
            const std::filesystem::path locale = platform::translator().localeFolder();
            const std::filesystem::path bare = store_.dataFolder() / "locale-without-manual";
            std::filesystem::create_directories(bare / language);
            // Copies just the catalogues of the current language, so the texts can still be
            // translated while the manual is not found. Overwriting lets the copy succeed on files
            // already there.
            std::filesystem::copy(locale / language / "LC_MESSAGES", bare / language / "LC_MESSAGES",
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
            platform::translator().setLocaleFolder(bare);
            // The language is set again after each change of folder, here and when the folder is
            // put back, so that the catalogue is taken from the folder now in force.
            platform::translator().setLanguage(language);
            pictureOfBox([&form] { form.action(app::Command::HelpContents)->trigger(); }, fileOf("message-manual"));
            platform::translator().setLocaleFolder(locale);
            platform::translator().setLanguage(language);
        }
        app::TFormColorCodeConfig colours(nullptr, database());
        picture(colours, "colours");
        std::vector<std::string> plans{"OSDE", "Swiss Medical", "Particular"};
        dialogs::TFormAuxConfig aux(nullptr, "Convenio:", plans);
        picture(aux, "aux");
    }
    // Back to Spanish, the language of the messages the other tests expect. The loop above uses no
    // ASSERT, so a failed expectation does not skip these two lines.
    platform::translator().setLanguage("es");
    platform::setFormatSettings(previousFormats);
}

} // namespace

// ---- Institution data and report headings ----

namespace {

// The values follow the field order of HeadingData: name, department, logo, sign, printSign,
// data0, data1, selected. Both flags are texts, but printSign is \"1\" or \"0\" and selected is
// \"true\" or \"false\". The logo path names no existing file, so the dialog test has to answer a
// question at OK.
database::HeadingData heading(const char* name, bool isDefault) {
    return {name, std::string(name) + " dpto", "/nada/logo.png", "", "1", "Calle 1", "Tel 2", isDefault ? "true" : "false"};
}

// The text settings copied from a heading. institution/printSign is left out because it is cleared
// to \"0\" and not to an empty text, so the tests check it apart.
const char* const kInstitutionTexts[] = {"institution/name", "institution/department", "institution/data[0]",
                                         "institution/data[1]", "institution/logo", "institution/sign"};

} // namespace

struct HeadingEditCase {
    const char* name;
    const char* settingName;  // "institution/name" before the edit
    int row;                  // row edited; row 0 is the default
    // True when the edit must be copied to the institution settings: the row is the default, or
    // its name is exactly the stored institution/name.
    bool updates;
};

class InstitutionHeadingEdits : public SettingsDialogsTest, public ::testing::WithParamInterface<HeadingEditCase> {};

// Editing goes in a fixed order: load(), choose the row, beginEdit(), then accept() with the
// changed fields. The heading itself changes in each case; the settings follow in some of them.
TEST_P(InstitutionHeadingEdits, TheSettingsFollowTheDefaultAndTheHeadingOfTheSameName) {
    const HeadingEditCase& row = GetParam();
    database().headings = {heading("Hospital Central", true), heading("Clínica Norte", false)};
    database().setConfigValue("institution/name", row.settingName);
    app::InstitutionHeadings headings(database());
    headings.load();
    headings.selected = row.row;
    headings.beginEdit();
    // Starts from the row's present fields and changes two, so the name stays the same and the
    // name rule can be tested alone.
    app::HeadingFields fields = headings.fieldsOf(row.row);
    fields.department = "Cardiología";
    fields.printSign = false;
    ASSERT_TRUE(headings.accept(fields));
    EXPECT_EQ(database().headings[static_cast<std::size_t>(row.row)].department, "Cardiología");
    // No test step writes a department beforehand, so an empty text means that the edit left the
    // settings alone.
    EXPECT_EQ(setting("institution/department"), row.updates ? "Cardiología" : "");
    EXPECT_EQ(setting("institution/name"), row.updates ? fields.name : std::string(row.settingName));
    EXPECT_EQ(setting("institution/printSign"), row.updates ? "0" : "");
    // Editing never moves the default.
    EXPECT_EQ(database().headings[0].selected, "true");
    EXPECT_EQ(database().headings[1].selected, "false");
}

// The default row updates the settings even when they hold another name, and overwrites it. For a
// row that is not the default the name must match in letter case too: \"clínica norte\" does not
// match \"Clínica Norte\".
const HeadingEditCase kHeadingEdits[] = {
    {"defaultRow", "otro", 0, true},
    {"sameNameNotDefault", "Clínica Norte", 1, true},
    {"caseDiffersNotDefault", "clínica norte", 1, false},
    {"otherNameNotDefault", "Hospital Central", 1, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, InstitutionHeadingEdits, ::testing::ValuesIn(kHeadingEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// Both rounds start from the same two headings. Removing the second leaves the settings as they
// were; removing the default empties them, and the heading that remains keeps \"false\", so there
// is then no default.
TEST_F(SettingsDialogsTest, DeletingTheDefaultHeadingClearsTheInstitutionSettingsAndNoOtherBecomesDefault) {
    for (const bool deleteDefault : {false, true}) {
        database().headings = {heading("Hospital Central", true), heading("Clínica Norte", false)};
        // Filled with a value that no heading contains, so settings that were cleared, left alone
        // or copied from a heading can be told apart.
        for (const char* key : kInstitutionTexts) database().setConfigValue(key, "valor");
        database().setConfigValue("institution/printSign", "1");
        app::InstitutionHeadings headings(database());
        headings.load();
        headings.selected = deleteDefault ? 0 : 1;
        headings.remove();
        ASSERT_EQ(database().headings.size(), 1U);
        EXPECT_EQ(database().headings[0].selected, deleteDefault ? "false" : "true");
        for (const char* key : kInstitutionTexts) EXPECT_EQ(setting(key), deleteDefault ? "" : "valor") << key;
        EXPECT_EQ(setting("institution/printSign"), deleteDefault ? "0" : "1");
    }
}

// A refused accept() returns false and stays in editing mode, so the same object takes the
// corrected fields without a second beginAdd().
TEST_F(SettingsDialogsTest, ANewHeadingNeedsANameIsNotTheDefaultAndIsWrittenToTheFile) {
    app::InstitutionHeadings headings(database());
    headings.load();
    headings.beginAdd();
    app::HeadingFields fields;
    fields.printSign = true;
    EXPECT_FALSE(headings.accept(fields));
    EXPECT_TRUE(headings.editing);
    EXPECT_TRUE(database().headings.empty());
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{"Debe ingresar un nombre válido"});

    fields.name = "Sanatorio Sur";
    ASSERT_TRUE(headings.accept(fields));
    EXPECT_FALSE(headings.editing);
    ASSERT_EQ(database().headings.size(), 1U);
    EXPECT_EQ(database().headings[0].printSign, "1");
    EXPECT_EQ(database().headings[0].selected, "false");
    // The heading just added becomes the selected row, though not the default, and therefore the
    // institution settings stay empty.
    EXPECT_EQ(headings.selected, 0);
    EXPECT_EQ(setting("institution/name"), "");
    // Reads the file itself, to show that accept() writes the headings to disk and does not just
    // change the list in memory.
    std::ifstream file(store_.dataFolder() / "HEADINGS");
    const std::string written((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(written.find("Sanatorio Sur"), std::string::npos);
}

// The memo has two lines, and an empty first one would show as a gap. fieldsOf() therefore gives a
// lone second line as data0 and leaves data1 empty.
TEST_F(SettingsDialogsTest, ASecondDataLineAloneMovesUpToTheMemosFirstLine) {
    database().headings = {{"A", "", "", "", "0", "", "sólo la segunda", "false"}};
    app::InstitutionHeadings headings(database());
    headings.load();
    const app::HeadingFields fields = headings.fieldsOf(0);
    EXPECT_EQ(fields.data0, "sólo la segunda");
    EXPECT_EQ(fields.data1, "");
}

// Works on a dialog shown without a modal loop and calls its button handlers directly, each step
// building on the one before: edit, make default, then delete.
TEST_F(SettingsDialogsTest, TheInstitutionDialogKeepsTwoMemoLinesAndShowsTheDefaultRowBold) {
    database().headings = {heading("Hospital Central", false), heading("Clínica Norte", true)};
    app::TFormInstitutionDataConfig dialog(nullptr, database());
    dialog.show();
    ASSERT_EQ(dialog.lvHeadings->topLevelItemCount(), 2);
    EXPECT_FALSE(dialog.lvHeadings->topLevelItem(0)->font(0).bold());
    EXPECT_TRUE(dialog.lvHeadings->topLevelItem(1)->font(0).bold());
    // The first row is the one selected at the start, even though the second is the default. Its
    // fields stay disabled until editing begins.
    EXPECT_EQ(dialog.editInstitutionName->text(), QStringLiteral("Hospital Central"));
    EXPECT_FALSE(dialog.editInstitutionName->isEnabled());

    dialog.btEditClick();
    dialog.memoData->setPlainText(QStringLiteral("uno\ndos\ntres\ncuatro\ncinco"));
    // The memo cuts the text as soon as it is set, before OK: of five lines the first two remain.
    EXPECT_EQ(dialog.memoData->toPlainText(), QStringLiteral("uno\ndos"));
    // Its logo is not there: OK says so, and Yes stores the heading all the same.
    prompts_->answer(platform::MessageButton::Yes);
    // The answer has to be scripted before this call, because the question is asked and answered
    // inside it.
    dialog.btOKClick();
    EXPECT_EQ(database().headings[0].data0, "uno");
    EXPECT_EQ(database().headings[0].data1, "dos");

    // Predeterminado moves the bold row and the settings to the selected heading.
    dialog.btDefaultClick();
    EXPECT_TRUE(dialog.lvHeadings->topLevelItem(0)->font(0).bold());
    EXPECT_FALSE(dialog.lvHeadings->topLevelItem(1)->font(0).bold());
    EXPECT_EQ(setting("institution/name"), "Hospital Central");
    EXPECT_EQ(setting("institution/data[1]"), "dos");

    // Eliminar asks first; No keeps the heading.
    prompts_->answer(platform::MessageButton::No);
    dialog.btDelClick();
    EXPECT_EQ(database().headings.size(), 2U);
    prompts_->answer(platform::MessageButton::Yes);
    dialog.btDelClick();
    EXPECT_EQ(database().headings.size(), 1U);
    // One heading is left, but none is being worked on after the deletion, so editing is off. The
    // deleted heading had just been made the default, which is why the institution name below is
    // empty.
    EXPECT_FALSE(dialog.btEdit->isEnabled());
    EXPECT_EQ(setting("institution/name"), "");
}

// A picture that cannot be read hides its preview; OK names the file and why, and the heading is
// stored with the path only when the user says so.
TEST_F(SettingsDialogsTest, APictureThatCannotBeReadIsNamedAtOk) {
    const std::filesystem::path folder = store_.dataFolder();
    const std::filesystem::path png = folder / "logo.png";
    QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(png.string()));
    const std::filesystem::path metafile = folder / "logo.wmf";
    std::ofstream(metafile, std::ios::binary) << "\xd7\xcd\xc6\x9a not a picture this reader knows";
    const std::filesystem::path damaged = folder / "damaged.png";
    // Starts like a PNG file but ends before any picture data, so the format is recognised and the
    // reading still fails. That separates this case from the metafile, whose format is not read at
    // all.
    std::ofstream(damaged, std::ios::binary) << "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    const std::filesystem::path missing = folder / "missing.png";
    const struct {
        const char* name;
        std::filesystem::path logo;
        std::filesystem::path sign;
        // Refers to the logo's preview. In the last case just the signature is missing, so the
        // logo still shows.
        bool shown;
        const char* reason;  // null: OK asks nothing
        // Used when a reason is given. Yes stores the heading with the path as it is; No goes back
        // to editing.
        platform::MessageButton answer;
    } cases[] = {
        {"Readable", png, png, true, nullptr, platform::MessageButton::Yes},
        {"NoPicture", {}, {}, false, nullptr, platform::MessageButton::Yes},
        {"Metafile", metafile, {}, false, "no es una imagen de un formato que el programa lea", platform::MessageButton::Yes},
        {"Damaged", damaged, {}, false, "la imagen está dañada o incompleta", platform::MessageButton::Yes},
        {"Missing", missing, {}, false, "el archivo no existe", platform::MessageButton::No},
        {"Folder", folder, {}, false, "no es un archivo", platform::MessageButton::No},
        {"MissingSignature", png, missing, true, "el archivo no existe", platform::MessageButton::No},
    };
    for (const auto& row : cases) {
        // Each case starts again from a single heading \"A\", so the renaming to \"B\" below shows
        // whether OK stored anything.
        database().headings = {{"A", "", row.logo.string(), row.sign.string(), "0", "", "", "true"}};
        app::TFormInstitutionDataConfig dialog(nullptr, database());
        dialog.show();
        EXPECT_EQ(dialog.imgLogo->isVisible(), row.shown) << row.name;
        // The path stays in its field even when the preview is hidden, so the user can see and
        // correct it.
        EXPECT_EQ(dialog.editLogo->text().toStdString(), row.logo.string());
        dialog.btEditClick();
        dialog.editInstitutionName->setText(QStringLiteral("B"));
        // The messages of earlier cases are still in the list; the count marks where this case's
        // own begin.
        const std::size_t earlier = prompts_->messages().size();
        // An answer is scripted only for the cases whose OK asks something.
        if (row.reason != nullptr) prompts_->answer(row.answer);
        dialog.btOKClick();
        // Taken once into a variable so that both iterators below belong to the same vector.
        const std::vector<std::string> all = prompts_->messages();
        const std::vector<std::string> messages(all.begin() + static_cast<std::ptrdiff_t>(earlier), all.end());
        if (row.reason == nullptr) {
            EXPECT_TRUE(messages.empty()) << row.name;
            EXPECT_EQ(database().headings[0].name, "B") << row.name;
            continue;
        }
        // Must be an ASSERT, since the checks below read the first message.
        ASSERT_EQ(messages.size(), 1u) << row.name;
        // The message has to name the file that failed. When the logo is the readable picture the
        // signature is at fault, otherwise the logo.
        const std::filesystem::path& named = row.logo == png ? row.sign : row.logo;
        EXPECT_NE(messages[0].find("«" + named.string() + "»"), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(row.reason), std::string::npos) << messages[0];
        if (row.answer == platform::MessageButton::Yes) {
            EXPECT_EQ(database().headings[0].name, "B") << row.name;
            EXPECT_EQ(database().headings[0].logo, row.logo.string()) << row.name;
            // The name field is enabled just while editing, so its state shows whether OK finished
            // the edit or, after No, left it open.
            EXPECT_FALSE(dialog.editInstitutionName->isEnabled()) << row.name;
        } else {
            // Still editing, nothing stored.
            EXPECT_EQ(database().headings[0].name, "A") << row.name;
            EXPECT_TRUE(dialog.editInstitutionName->isEnabled()) << row.name;
        }
    }
}

