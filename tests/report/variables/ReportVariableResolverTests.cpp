#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ReportFixtureStudy.h"
#include "platform/FormatSettings.h"
#include "platform/TDateTime.h"
#include "platform/Translator.h"
#include "report/variables/ReportResultLookup.h"
#include "report/variables/ReportVariableResolver.h"

using zazudi::report::ReportContext;
using zazudi::report::ReportValue;
using zazudi::report::ReportVariableResolver;

namespace {

constexpr int kUntouched = -1;  // the answer leaves the variable to the engine

struct VariableCase {
    const char* name;
    const char* text = nullptr;  // the text answered, or
    int number = kUntouched;     // the whole number answered (kUntouched: none, the name is left alone)
    int hourRow = 0;
    const char* decimalSeparator = ".";  // of the report's number forms
    const char* dateText = "20240311093750";  // the study's and the recording's date texts
    const char* shortDateFormat = "dd/mm/yyyy";  // of the user's settings
    double lastBeatS = 26 * 3600.0 - 10.0;
    int eventIndex = 0;
    double fullDisclosureS = 0.0;
    const char* unregistered = "";  // an analysis the study lacks
};

std::string shown(const ReportValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return "text \"" + *text + "\"";
    if (const auto* number = std::get_if<int>(&value)) return "number " + std::to_string(*number);
    return "untouched";
}

std::string expected(const VariableCase& c) {
    if (c.text != nullptr) return shown(std::string(c.text));
    return c.number == kUntouched ? shown(ReportValue{}) : shown(c.number);
}

// The application's own format settings and language, as the desktop would have them; both come
// back after every case. The C library follows the environment, as Qt makes it do on the desktop.
class ReportVariables : public ::testing::TestWithParam<VariableCase> {
protected:
    void TearDown() override {
        zazudi::platform::setFormatSettings({});
        zazudi::platform::translator().setLanguage("es");
    }

    zazudi::test::GlobalLocale environmentLocale_{""};
};

TEST_P(ReportVariables, AnswerFromTheStudy) {
    const VariableCase& c = GetParam();
    // The report's numbers take the context's forms; the desktop's are the other ones.
    zazudi::platform::FormatSettings forms;
    const bool decimalComma = std::string(c.decimalSeparator) == ",";
    forms.decimalSeparator = decimalComma ? "," : ".";
    forms.thousandSeparator = decimalComma ? "." : ",";
    zazudi::platform::FormatSettings desktop;
    desktop.decimalSeparator = forms.thousandSeparator;
    desktop.thousandSeparator = forms.decimalSeparator;
    desktop.shortDateFormat = c.shortDateFormat;
    zazudi::platform::setFormatSettings(desktop);

    zazudi::test::ReportFixtureStudy fixture(c.unregistered);
    fixture.study.studyDateTime = c.dateText;
    fixture.study.recordingDateTime = c.dateText;
    fixture.setLastBeat(c.lastBeatS);
    ReportContext context;
    context.study = &fixture.study;
    context.recordingStart = zazudi::platform::parseStudyDate(c.dateText).value_or(0.0);
    context.hourRow = c.hourRow;
    context.eventIndex = c.eventIndex;
    context.fullDisclosurePageStart = c.fullDisclosureS;
    context.amplitudeText = "10";
    context.database = fixture.database.get();
    context.numberForms = forms;

    ReportVariableResolver resolver(context);
    EXPECT_EQ(shown(resolver.resolve(c.name)), expected(c));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ReportVariables, ::testing::Values(
    // Product name and user data.
    VariableCase{.name = "REPORT_NAME", .text = "Quenalt Zazudi"},
    VariableCase{.name = "report_name"},
    VariableCase{.name = "HEART_RATE/avgBPMvalue", .text = ""},
    VariableCase{.name = "nota/libre", .text = "Texto libre"},
    // Study properties and institution settings.
    VariableCase{.name = "demo/patient/name", .text = "Ana"},
    VariableCase{.name = "demo/patient/surname", .text = "---"},
    VariableCase{.name = "demo/", .text = "---"},
    VariableCase{.name = "Demo/patient/name"},
    VariableCase{.name = " demo/patient/name"},
    VariableCase{.name = "institution/name", .text = "Hospital Central"},
    VariableCase{.name = "institution/department", .text = ""},
    VariableCase{.name = "institution/data", .text = "Calle Mayor 1\n"},
    VariableCase{.name = "institution/other"},
    // Classification summary: type U is neither listed nor counted; the percentage keeps its point.
    VariableCase{.name = "classification/beatCountPerLabel",
                 .text = "N: 900 - (90.00%)\nV: 80 - (8.00%)\nV/2: 20 - (2.00%)\n"
                         "\nTotal de latidos clasificados: 1000\n",
                 .decimalSeparator = ","},
    VariableCase{.name = "classification/other"},
    // Heart rate: rounding halves away from zero, clock times past midnight, edited hours.
    VariableCase{.name = "HEART_RATE/maxBPMvalue", .text = "142"},
    VariableCase{.name = "HEART_RATE/minBPMtimestamp", .text = "00:01:05", .dateText = "20240311225900"},
    VariableCase{.name = "HEART_RATE/maxBPMtimestamp", .text = "22:59:00", .dateText = "20240311225900"},
    VariableCase{.name = "HEART_RATE/totalBeatCount", .text = "98765"},
    VariableCase{.name = "HEART_RATE/beatCountPerHour", .text = "4321", .hourRow = 2},
    VariableCase{.name = "HEART_RATE/beatCountPerHour", .text = "-", .hourRow = 1},
    VariableCase{.name = "HEART_RATE/avgBPMPerHour", .text = "66", .hourRow = 5},
    VariableCase{.name = "HEART_RATE/avgBPMPerHour", .text = "-", .hourRow = 4},
    VariableCase{.name = "HEART_RATE/avgBPMPerHour", .text = "-", .hourRow = 30},
    VariableCase{.name = "HEART_RATE/"},
    VariableCase{.name = "HEART_RATE/AVGBPMVALUE"},
    // ST and QT channels.
    VariableCase{.name = "ST/STLEVEL_AVG(1)", .text = "-1,3", .decimalSeparator = ","},
    VariableCase{.name = "ST/STLEVEL_AVG(0)", .text = "0.0"},
    VariableCase{.name = "ST/STLEVEL_AVG( +1)", .text = "-1.3"},
    VariableCase{.name = "ST/STLEVEL_AVG(7)", .text = ""},
    VariableCase{.name = "ST/STLEVEL_AVG", .text = ""},
    VariableCase{.name = "ST/MAX_DEPRESSION_PER_HOUR(0)", .text = "2.0", .hourRow = 2},
    VariableCase{.name = "ST/MAX_DEPRESSION_PER_HOUR(0)", .text = "0.5", .hourRow = 3},
    VariableCase{.name = "ST/MAX_DEPRESSION_PER_HOUR(1)", .text = "1.3", .hourRow = 3},
    VariableCase{.name = "ST/MAX_DEPRESSION_PER_HOUR(0)", .text = "-", .hourRow = 30},
    // Hours after the recording (26 hours) have no measure, not a measure of 0.
    VariableCase{.name = "ST/STLEVEL_PER_HOUR(0)", .text = "-", .hourRow = 30},
    VariableCase{.name = "ST/STLEVEL_PER_HOUR(0)", .text = "-", .hourRow = 26},
    VariableCase{.name = "ST/MAX_DEPRESSION_PER_HOUR(9)", .text = "", .hourRow = 3},
    VariableCase{.name = "ST/"},
    VariableCase{.name = "QT/QTINTERVAL_AVG(0)", .text = "418"},
    VariableCase{.name = "QT/QTINTERVAL_AVG(1)", .text = "0"},
    VariableCase{.name = "QT/QTINTERVAL_AVG(0)", .text = "", .unregistered = "QT"},
    // Ectopy: the longest run's start drops its fraction of a second; edited hours keep theirs.
    // The physician edited the hourly column (hour 3: 17 made 2.5): the total is the column's sum,
    // not the analysis' 1234; a column left alone leaves its total alone.
    VariableCase{.name = "PVC/TotalCount", .text = "3"},
    VariableCase{.name = "PVC/MaxRunValue", .text = "6"},
    VariableCase{.name = "PVC/MaxRunTimestamp", .text = "11:02:05", .dateText = "20240311100000"},
    VariableCase{.name = "PSVC/MaxRunTimestamp", .text = "---"},
    VariableCase{.name = "PVC/BigeminyCount", .text = "3"},
    VariableCase{.name = "PVC/CountPerHour", .text = "2,5", .hourRow = 3, .decimalSeparator = ","},
    VariableCase{.name = "PVC/CountPerHour", .text = "2.5", .hourRow = 3},
    VariableCase{.name = "PVC/PairCountPerHour", .text = "2", .hourRow = 1},
    VariableCase{.name = "PVC/TrigeminyCountPerHour", .text = "1", .hourRow = 25},
    VariableCase{.name = "PVC/TrigeminyCountPerHour", .text = "-", .hourRow = 30},
    VariableCase{.name = "PSVC/CountPerHour", .text = "-", .hourRow = 30},
    VariableCase{.name = "PSVC/BigeminyCount"},
    VariableCase{.name = "PVC/totalcount"},
    VariableCase{.name = "PVC/TotalCount", .text = "", .unregistered = "PVC"},
    // Bradycardia and pauses.
    VariableCase{.name = "ARRHYTHMIA/bradyBPMLimit", .number = 50},
    VariableCase{.name = "ARRHYTHMIA/BRADY_COUNT", .text = "3"},
    VariableCase{.name = "ARRHYTHMIA/BRADY_BEAT_COUNT_PER_HOUR", .text = "40", .hourRow = 2},
    VariableCase{.name = "ARRHYTHMIA/bradyBPMLimit", .text = "", .unregistered = "ARRHYTHMIA"},
    VariableCase{.name = "PAUSE/pauseInterval", .text = "2,3", .decimalSeparator = ","},
    VariableCase{.name = "PAUSE/PAUSE_COUNT", .text = "3"},
    VariableCase{.name = "PAUSE/PAUSE_MAX", .text = "3.2"},
    VariableCase{.name = "PAUSE/PAUSE_COUNT_PER_HOUR", .text = "-", .hourRow = 1},
    VariableCase{.name = "PAUSE/PauseInterval"},
    // Dates, in the order of the user's settings: an unset date prints nothing, an impossible one
    // "???"; the time of a study date is not used.
    VariableCase{.name = "recordingDateTime", .text = "11/03/2024 09:37"},
    VariableCase{.name = "recordingDateTime", .text = "03/11/2024 09:37", .shortDateFormat = "mm/dd/yyyy"},
    VariableCase{.name = "studyDateTime", .text = "03/11/2024", .shortDateFormat = "mm/dd/yyyy"},
    VariableCase{.name = "recordingDateTime", .text = "", .dateText = "00000000000000"},
    VariableCase{.name = "studyDateTime", .text = "", .dateText = "00000000000000"},
    VariableCase{.name = "recordingDateTime", .text = "???", .dateText = "00000000000001"},
    VariableCase{.name = "studyDateTime", .text = "???", .dateText = "20230229120000"},
    VariableCase{.name = "recordingDateTime", .text = "???", .dateText = "20230229120000"},
    VariableCase{.name = "studyDateTime", .text = "29/02/2024", .dateText = "20240229120000"},
    VariableCase{.name = "studyDateTime", .text = "11/03/2024", .dateText = "20240311250000"},
    VariableCase{.name = "recordingDateTime", .text = "???", .dateText = "20240311250000"},
    // Table rows, pages and channels.
    VariableCase{.name = "hour", .text = "09:37", .hourRow = 0},
    VariableCase{.name = "hour", .text = "10:37", .hourRow = 1},
    VariableCase{.name = "hour", .text = "00:37", .hourRow = 15},
    VariableCase{.name = "hour", .text = "09:37", .hourRow = 24},
    VariableCase{.name = "hour", .text = "", .unregistered = "HEART_RATE"},
    VariableCase{.name = "hoursCount", .number = 24, .lastBeatS = 86400.0},
    VariableCase{.name = "hoursCount", .number = 48, .lastBeatS = 86401.0},
    VariableCase{.name = "eventDescription", .text = "Mareo", .eventIndex = 1},
    VariableCase{.name = "eventDescription", .text = "", .eventIndex = 2},
    VariableCase{.name = "heightScale", .text = "10"},
    VariableCase{.name = "widthScale", .number = 25},
    VariableCase{.name = "fullDisclosurePageStartTime", .text = "11/03/2024 09:57", .fullDisclosureS = 1200.0},
    VariableCase{.name = "channelName(2)", .text = "V5"},
    VariableCase{.name = "channelName(0", .text = "II"},
    VariableCase{.name = "channelName(3)", .text = ""},
    VariableCase{.name = "channelNames", .text = ""},
    VariableCase{.name = "HoursCount"},
    // Heart-rate variability: a measured 0 prints as it is, a figure of a period without data "-",
    // hourly ones "-" past the series.
    VariableCase{.name = "HRV/SDNN", .text = "143"},
    VariableCase{.name = "HRV/RMSSD", .text = "142"},
    VariableCase{.name = "HRV/TOTAL_POWER", .text = "1235"},
    VariableCase{.name = "HRV/ULF_POWER_ASLEEP", .text = "12346"},
    VariableCase{.name = "HRV/LF_HF_RATIO", .text = "1,50", .decimalSeparator = ","},
    VariableCase{.name = "HRV/LF_HF_RATIO_AWAKE", .text = "-"},
    VariableCase{.name = "HRV/SDNN_AWAKE", .text = "-"},
    VariableCase{.name = "HRV/PNN50_AWAKE", .text = "-"},
    VariableCase{.name = "HRV/PNN50", .text = "0"},
    VariableCase{.name = "HRV/PNN50_ASLEEP", .text = "0"},
    VariableCase{.name = "HRV/LF_HF_RATIO_ASLEEP", .text = "0,00", .decimalSeparator = ","},
    VariableCase{.name = "HRV/NN_COUNT_PER_HOUR", .text = "3875"},
    VariableCase{.name = "HRV/AVGNN_PER_HOUR", .text = "812"},
    VariableCase{.name = "HRV/PNN50_PER_HOUR", .text = "0"},
    VariableCase{.name = "HRV/PNN50_PER_HOUR", .text = "-", .hourRow = 1},
    VariableCase{.name = "HRV/LF_HF_RATIO_PER_HOUR", .text = "0.00", .hourRow = 1},
    VariableCase{.name = "HRV/AVGNN_PER_HOUR", .text = "-", .hourRow = 30},
    VariableCase{.name = "HRV/NN_COUNT_PER_HOUR", .text = "-", .hourRow = 30},
    VariableCase{.name = "HRV/PSD_PER_HOUR"},
    VariableCase{.name = "HRV/sdnn"},
    VariableCase{.name = "unknownName"}));
// clang-format on

// The report's labels follow the report's language whatever the desktop shows, and preparing the
// report leaves the desktop's language as it was.
struct LanguageCase {
    const char* application;
    const char* report;
    const char* pacedLine;
    const char* totalLine;
};

class ReportLanguage : public ::testing::TestWithParam<LanguageCase> {
protected:
    void TearDown() override { zazudi::platform::translator().setLanguage("es"); }
};

TEST_P(ReportLanguage, SummaryInTheReportsLanguage) {
    const LanguageCase& c = GetParam();
    zazudi::test::ReportFixtureStudy fixture;
    fixture.addClass(zazudi::analysis::basicTypes::P, {}, 100);
    zazudi::platform::translator().setLanguage(c.application);
    ReportContext context;
    context.study = &fixture.study;
    context.language = c.report;

    const std::string summary = std::get<std::string>(ReportVariableResolver(context).resolve(
        "classification/beatCountPerLabel"));
    EXPECT_NE(summary.find(c.pacedLine), std::string::npos) << summary;
    EXPECT_NE(summary.find(c.totalLine), std::string::npos) << summary;
    EXPECT_EQ(zazudi::platform::translator().language(), c.application);
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportLanguage, ::testing::Values(
    LanguageCase{"es", "en", "\nP: 100 - (9.09%)\n", "\nTotal classified beats: 1100\n"},
    LanguageCase{"en", "es", "\nM: 100 - (9.09%)\n", "\nTotal de latidos clasificados: 1100\n"},
    LanguageCase{"es", "it", "\nP: 100 - (9.09%)\n", "\nTotale battiti classificati: 1100\n"}));

// A resolver without a study answers every name that needs one with an empty or fixed text, and
// dereferences nothing.
TEST(ReportVariablesWithoutStudy, AnswerWithoutAStudy) {
    const ReportContext context;
    ReportVariableResolver resolver(context);
    EXPECT_EQ(shown(resolver.resolve("HEART_RATE/avgBPMvalue")), shown(std::string()));
    EXPECT_EQ(shown(resolver.resolve("ST/STLEVEL_PER_HOUR(0)")), shown(std::string()));
    EXPECT_EQ(shown(resolver.resolve("demo/patient/name")), shown(std::string("---")));
    EXPECT_EQ(shown(resolver.resolve("recordingDateTime")), shown(std::string("???")));
    EXPECT_EQ(shown(resolver.resolve("eventDescription")), shown(std::string()));
    EXPECT_EQ(shown(resolver.resolve("institution/name")), shown(std::string()));
    EXPECT_EQ(shown(resolver.resolve("hoursCount")), shown(24));
    EXPECT_EQ(shown(resolver.resolve("classification/beatCountPerLabel")),
              shown(std::string("\nTotal de latidos clasificados: 0\n")));
}

// The hour bins behind the hourly cells: an edit replaces the bin whatever it holds, for its own
// hour and channel only; what is not there gives nothing instead of a number.
struct LookupCase {
    const char* analysis;
    const char* key;
    int hour;
    int channel;  // kWholeStudy: the result is kept once per study
    std::optional<double> value;
};

constexpr int kWholeStudy = -100;

class ReportResultLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ReportResultLookup, BinThenEdit) {
    const LookupCase& c = GetParam();
    zazudi::test::ReportFixtureStudy fixture;
    zazudi::report::OpenCaseLog openCases;
    zazudi::report::ReportResultLookup lookup(&fixture.study, openCases);
    const std::optional<double> value = c.channel == kWholeStudy
                                            ? lookup.getResultValue(c.hour, c.analysis, c.key)
                                            : lookup.getChannelResultValue(c.hour, c.analysis, c.key, c.channel);
    EXPECT_EQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(Bins, ReportResultLookup, ::testing::Values(
    LookupCase{"HEART_RATE", "AVG_BPM_PER_HOUR", 5, kWholeStudy, 65.5},
    LookupCase{"HEART_RATE", "AVG_BPM_PER_HOUR", 4, kWholeStudy, 0.0},
    LookupCase{"PVC", "TOTAL_COUNT_PER_HOUR", 3, kWholeStudy, 2.5},
    LookupCase{"PVC", "TOTAL_COUNT_PER_HOUR", 30, kWholeStudy, 0.0},
    LookupCase{"PVC", "TOTAL_COUNT_PER_HOUR", -1, kWholeStudy, 0.0},
    LookupCase{"ST", "MAX_DEPRESSION_PER_HOUR", 3, 1, 1.25},
    LookupCase{"ST", "MAX_DEPRESSION_PER_HOUR", 3, 0, 0.5},
    LookupCase{"ST", "MAX_DEPRESSION_PER_HOUR", 3, 4, std::nullopt},
    LookupCase{"ST", "MAX_DEPRESSION_PER_HOUR", 3, -1, std::nullopt},
    LookupCase{"ST", "STLEVEL_AVG", 0, 0, std::nullopt},
    LookupCase{"HEART_RATE", "AVG_BPM", 0, kWholeStudy, std::nullopt},
    LookupCase{"HEART_RATE", "NO_SUCH_KEY", 0, kWholeStudy, std::nullopt},
    LookupCase{"PR", "PR_TREND", 0, 0, std::nullopt}));

} // namespace
