/*
 * Looks up analysis parameters as text, from the study first and the database settings second, and
 * turns them into numbers or clock offsets. The numeric and clock readers all go through the same
 * text lookup. Clock offsets also need the recording's start second, which the caller gets first
 * and passes in.
 */
#include "workflow/AnalysisParameters.h"

#include <cmath>

#include "analysis/HrvClockTime.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiStudy.h"

namespace zazudi::workflow::analysisParameters {
namespace {

std::string settingKey(std::string_view key) { return "analysis/" + std::string(key); }

// Two digits of the text from pos; 0 when they are not both digits or the text is shorter.
int twoDigits(std::string_view text, std::size_t pos) {
    // Checked before indexing, so a date cut short reads its absent fields as 0.
    if (pos + 2 > text.size()) return 0;
    const char high = text[pos];
    const char low = text[pos + 1];
    if (high < '0' || high > '9' || low < '0' || low > '9') return 0;
    return (high - '0') * 10 + (low - '0');
}

} // namespace

std::string text(const study::TZazudiStudy& study, const database::TZazudiDatabase& database,
                 std::string_view key) {
    const auto found = study.analysisParams.find(key);
    if (found != study.analysisParams.end() && !found->second.empty()) return found->second;
    return database.getConfigValue(settingKey(key));
}

double number(const study::TZazudiStudy& study, const database::TZazudiDatabase& database, std::string_view key) {
    const double value = platform::finiteDecimal(text(study, database, key));
    if (value > 0.0) return value;
    // Goes straight to the built-in default: a study text of "0" or "-5" also bypasses the stored
    // setting, since text() had already chosen the study's value.
    return platform::scanDouble(database.getDefaultConfigValue(settingKey(key)));
}

int wholeNumber(const study::TZazudiStudy& study, const database::TZazudiDatabase& database, std::string_view key) {
    return static_cast<int>(std::trunc(number(study, database, key)));
}

int recordingStartSecondOfDay(const study::TZazudiStudy& study) {
    const std::string_view start = study.recordingDateTime;
    const int hour = twoDigits(start, 8);
    const int minute = twoDigits(start, 10);
    const int second = twoDigits(start, 12);
    // Two digits can reach 99, so the range needs a check; fields without digits are already 0 and
    // pass.
    if (hour > 23 || minute > 59 || second > 59) {
        throw platform::ZazudiError("hora de inicio de la grabación no válida", std::string(start));
    }
    // "20240131083015" gives 8, 30 and 15, thus (480 + 30) * 60 + 15 = 30615.
    return (hour * 60 + minute) * 60 + second;
}

double secondsFromRecordingStart(const study::TZazudiStudy& study, const database::TZazudiDatabase& database,
                                 std::string_view key, int startSecondOfDay, const char* failureLine) {
    const auto clock = analysis::readClockTime(text(study, database, key));
    if (!clock) {
        log::Traza::getInstance().printText(log::modules::GUI, failureLine);
        return 0.0;
    }
    // A start at 22:00 (79200) and a clock time of 07:00 give 32400, nine hours into the next day.
    return analysis::secondsToNextClockTime(*clock, startSecondOfDay);
}

} // namespace zazudi::workflow::analysisParameters
