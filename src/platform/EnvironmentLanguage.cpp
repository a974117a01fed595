#include "platform/EnvironmentLanguage.h"

#include <cstdlib>
#include <string_view>

#include "platform/AsciiText.h"
#include "platform/Translator.h"

namespace zazudi::platform {
namespace {

// "es_AR.UTF-8@euro" -> "es"; "C", "POSIX" and "C.UTF-8" name no language, and match none.
std::string languageCode(std::string_view locale) { return std::string(locale.substr(0, locale.find_first_of("_.@"))); }

} // namespace

std::string environmentLanguage(const std::vector<std::string>& spoken, const EnvironmentReader& read) {
    std::vector<std::string> wanted;
    if (const char* list = read("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            wanted.push_back(languageCode(rest.substr(0, colon)));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first of these that is set decides, as for the C library's own messages.
        if (const char* value = read(name); value != nullptr && *value != '\0') {
            wanted.push_back(languageCode(value));
            break;
        }
    }
    for (const std::string& code : wanted)
        for (const std::string& language : spoken)
            if (equalIgnoringCase(code, language)) return language;
    return "en";
}

std::string environmentLanguage() {
    // Spanish is the texts' own language and needs no catalogue.
    std::vector<std::string> spoken = translator().installedLanguages("default");
    spoken.emplace_back("es");
    return environmentLanguage(spoken, [](const char* name) { return std::getenv(name); });
}

} // namespace zazudi::platform
