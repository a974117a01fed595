#pragma once

#include <string>
#include <string_view>

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}

// The parameters with which the analyses of a study are made: the study's own text under the key
// when present and not empty, else the setting "analysis/" + key, which the database answers with
// its built-in default when empty. Nothing is written back: an absent study key stays absent.
namespace zazudi::workflow::analysisParameters {

std::string text(const study::TZazudiStudy& study, const database::TZazudiDatabase& database,
                 std::string_view key);

// The leading decimal number of the text (the rest ignored, no number reads 0); a value of 0 or
// below takes the built-in default instead.
double number(const study::TZazudiStudy& study, const database::TZazudiDatabase& database, std::string_view key);
// The same, truncated toward zero (120.9 gives 120).
int wholeNumber(const study::TZazudiStudy& study, const database::TZazudiDatabase& database, std::string_view key);

// The second of the day at which the recording starts: hour, minute and second of the study's
// "yyyymmddhhnnss" recording start (a field that is not digits reads 0). An hour above 23 or a
// minute or second above 59 is no time of day: "hora de inicio de la grabación no válida".
int recordingStartSecondOfDay(const study::TZazudiStudy& study);

// Seconds from the recording start to the next occurrence of the clock time the key names
// ("12:00", "12.00", "12:00:30"): above 0 and at most one day. A text that is no time of day logs
// failureLine on the "GUI" module and gives 0.
double secondsFromRecordingStart(const study::TZazudiStudy& study, const database::TZazudiDatabase& database,
                                 std::string_view key, int startSecondOfDay, const char* failureLine);

} // namespace zazudi::workflow::analysisParameters
