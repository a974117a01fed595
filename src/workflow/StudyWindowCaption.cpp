/*
 * Builds the caption of a study's window from two patient properties and the study's date, looking
 * the properties up without adding missing ones.
 */
#include "workflow/StudyWindowCaption.h"

#include <cmath>

#include "platform/FormatDateTime.h"
#include "platform/FormatSettings.h"
#include "platform/TDateTime.h"
#include "platform/Translator.h"
#include "study/TZazudiStudy.h"

namespace zazudi::workflow {

namespace {

std::string propertyOf(const study::TZazudiStudy& study, const std::string& name) {
    const auto found = study.properties.find(name);
    return found == study.properties.end() ? std::string() : found->second;
}

} // namespace

std::string studyWindowCaption(const study::TZazudiStudy& study) {
    // Stays empty unless the study date parses to something other than 0. Truncation drops the
    // time: 45292.75 is formatted as 45292.
    std::string date;
    // Only the date part names the study's day; its time is left out.
    if (const auto dateTime = platform::parseStudyDate(study.studyDateTime); dateTime && *dateTime != 0.0)
        date = platform::formatDateTime(platform::formatSettings().shortDateFormat, std::trunc(*dateTime));
    return platform::tr("Estudio: ") + propertyOf(study, "patient/name") + " " + propertyOf(study, "patient/surname") +
           " - " + date;
}

} // namespace zazudi::workflow
