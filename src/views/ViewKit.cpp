/*
 * Gathers free functions that turn study, database and translation data into values a view can use
 * directly. They share no state, and missing input yields a fallback (0.0, nullopt or a null
 * pointer) for the caller to handle.
 */
#include "views/ViewKit.h"

#include "database/EcgColorData.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/FormatFloat.h"
#include "platform/TDateTime.h"
#include "platform/Translator.h"
#include "study/TZazudiStudy.h"

namespace zazudi::views {

double recordingStartOf(const study::TZazudiStudy& study) {
    const std::optional<double> start = platform::parseStudyDate(study.recordingDateTime);
    if (start && *start != 0.0) return *start;
    log::Traza& trace = log::Traza::getInstance();
    // A start that is set here was parsed as exactly 0.0, which counts as no date; an unset one
    // means the text could not be parsed.
    if (start) {
        trace.print(log::modules::GUI, "Estudio %d sin fecha de grabación: los horarios se cuentan desde las 00:00",
                    study.studyID);
    } else {
        trace.print(log::modules::GUI,
                    "Estudio %d con fecha de grabación no válida '%s': los horarios se cuentan desde las 00:00",
                    study.studyID, study.recordingDateTime.c_str());
    }
    return 0.0;
}

std::optional<database::EcgColorData> selectedColours(database::TZazudiDatabase& database) {
    const database::EcgColorData* group = database.selectedColorGroup();
    if (!group) return std::nullopt;
    // Returned as a copy, so the caller does not hold the database's pointer.
    return *group;
}

std::string filledText(std::string_view msgid, std::string_view placeholder, const std::string& value) {
    std::string text = platform::tr(msgid);
    // Replaces the first occurrence only; a translation without the placeholder comes back
    // unchanged, and the value is left out.
    if (const std::size_t at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}

std::string patternedText(std::string_view msgid, double value) {
    return platform::formatFloat(platform::tr(msgid), value);
}

std::unique_ptr<signal::TPacemakerFinder> pacemakerFinderOf(const study::TZazudiStudy& study) {
    // Null without a signal or when getPacemaker() is false, so callers test the result before
    // using it.
    if (!study.signal || !study.signal->getPacemaker()) return nullptr;
    return std::make_unique<signal::TPacemakerFinder>(study.signal, signal::TSignal::kPacemakerMark);
}

} // namespace zazudi::views
