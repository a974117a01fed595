#pragma once

#include <string>

#include "platform/FormatSettings.h"

namespace zazudi::study {
class TZazudiStudy;
}
namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::report {

// What the report variables read besides the study: the report form owns one, binds the study and
// moves the cursors while its tables, event strips and full-disclosure pages print. Nothing here
// is owned; a null study or database leaves the variables that need it empty.
struct ReportContext {
    study::TZazudiStudy* study = nullptr;
    // The start of the recording (days, see platform/TDateTime.h), from the study's recording date.
    double recordingStart = 0.0;
    // The 0-based hour of the recording whose table row prints: 0..23, and 24..47 in the 48-hour tables.
    int hourRow = 0;
    // The study event whose strip prints.
    int eventIndex = 0;
    // Seconds from the start of the recording to the full-disclosure page that prints.
    double fullDisclosurePageStart = 0.0;
    // The amplitude scale the ECG view shows ("5", "10", "15", "20").
    std::string amplitudeText;
    // The language the report is prepared in; its labels follow it, not the application's language.
    std::string language = "es";
    // The separators the report's numbers print with: those of the report language (see
    // reportFormatSettings), never the desktop's. Dates keep the desktop's forms.
    platform::FormatSettings numberForms;
    // The institution settings.
    const database::TZazudiDatabase* database = nullptr;
};

} // namespace zazudi::report
