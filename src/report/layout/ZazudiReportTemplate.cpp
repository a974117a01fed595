/*
 * Reads the report template from the program's resources and puts its message texts into one
 * language. The translation walks the texts of an already loaded template, and isReportMessage
 * decides for each whether the translator is asked or the text goes back unchanged.
 */
#include "report/layout/ZazudiReportTemplate.h"

#include <cctype>

#include "platform/Translator.h"
#include "report/engine/TemplateReader.h"

namespace zazudi::report::layout {

engine::ReportTemplate loadZazudiReportTemplate() {
    return engine::loadTemplate(QString::fromLatin1(kReportTemplateResource));
}

bool isReportMessage(std::string_view text) {
    bool inVariable = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A "[" opens a variable only when a "]" follows it, so "[hour" is ordinary text and its
        // letters make it a message.
        if (c == '[' && !inVariable && text.find(']', i + 1) != std::string_view::npos) {
            inVariable = true;
        } else if (c == ']' && inVariable) {
            inVariable = false;
        } else if (!inVariable && (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)) {
            // Bytes of a UTF-8 sequence are letters here ("Nº", "Sueño").
            return true;
        }
    }
    return false;
}

void translateReportTemplate(engine::ReportTemplate& layout, std::string_view language) {
    platform::Translator& translator = platform::translator();
    layout.translateTexts([&](const std::string& text) {
        return isReportMessage(text) ? translator.translateIn(language, kReportDomain, text) : text;
    });
}

} // namespace zazudi::report::layout
