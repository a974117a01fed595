#pragma once

#include <string_view>

#include "report/engine/ReportTemplate.h"

// The study report's template: twelve pages, Page1 to Page12, kept as our own XML file in the
// program's resources (ZazudiReport.xml). Its literal texts are Spanish message ids of the
// catalogue domain kReportDomain, extracted by tools/extract-report-messages.py.
namespace zazudi::report::layout {

inline constexpr std::string_view kReportDomain = "ZazudiReport";
inline constexpr const char* kReportTemplateResource = ":/report/ZazudiReport.xml";

// A fresh copy of the template, untranslated; every report form takes its own, because the form
// hides pages and bands and puts graphic views into it. Throws platform::ZazudiError when the
// resource cannot be read (a broken build).
engine::ReportTemplate loadZazudiReportTemplate();

// Whether a memo text is a message of the catalogue: something besides report variables and
// punctuation ("Hoja [PAGE#]" is, "[hour]" and "[channelName(0)]:" are not). The extraction tool
// keeps the same texts.
bool isReportMessage(std::string_view text);

// Turns every message of the template into the language's text from that language's catalogue,
// whatever language the application shows; a message the catalogue lacks stays Spanish. Spanish
// ("es") leaves the texts as they are.
void translateReportTemplate(engine::ReportTemplate& layout, std::string_view language);

} // namespace zazudi::report::layout
