#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MoCatalog.h"

// Run-time translation. The system's texts are written in Spanish in the code; the catalogues in
// "<locale folder>/<language>/LC_MESSAGES/<domain>.mo" turn them into the chosen language. glibc's
// gettext cannot switch language without installed system locales, hence this reader.
namespace zazudi::platform {

class Translator {
public:
    // The folder that holds one subfolder per language; by default "locale" in the program's
    // resource folder (platform::FolderResolver::resourceFolder).
    void setLocaleFolder(std::filesystem::path folder);
    // "en", "es", "it", "pt", ...; Spanish needs no catalogue.
    void setLanguage(std::string_view language);
    std::string language() const;
    // A domain that follows its own language (the report's); an empty language removes it.
    void setDomainLanguage(std::string_view domain, std::string_view language);

    // The translation of msgid in the domain, or msgid itself when there is none.
    std::string translate(std::string_view domain, std::string_view msgid);
    // The same in the given language, whatever language the application shows: a report prepared
    // in English from a Spanish desktop reads the English catalogue and leaves the desktop's alone.
    std::string translateIn(std::string_view language, std::string_view domain, std::string_view msgid);

    // The folder the catalogues are read from.
    std::filesystem::path localeFolder() const;
    // The codes of the languages with a catalogue of the domain installed
    // ("<code>/LC_MESSAGES/<domain>.mo"), lower case, each once, sorted.
    std::vector<std::string> installedLanguages(std::string_view domain) const;

private:
    std::filesystem::path folderLocked() const;
    const MoCatalog& catalogue(const std::string& language, const std::string& domain);
    std::string lookupLocked(const std::string& language, std::string_view domain, std::string_view msgid);

    mutable std::mutex mutex_;
    std::optional<std::filesystem::path> localeFolder_;
    std::string language_ = "es";
    std::map<std::string, std::string, std::less<>> domainLanguages_;
    std::map<std::pair<std::string, std::string>, MoCatalog> catalogues_;
};

Translator& translator();

// The translation function of the code: domain "default".
std::string tr(std::string_view msgid);
std::string dtr(std::string_view domain, std::string_view msgid);
// A printf-style text filled in order: each "%s", "%d" or "%i" takes the next value, "%%" is a
// percent sign; a value missing for a placeholder fills it with nothing. Values are never read as
// patterns, so a file name holding "%s" is put in as it is.
std::string fillText(std::string_view pattern, std::span<const std::string_view> values);
inline std::string fillText(std::string_view pattern, std::initializer_list<std::string_view> values) {
    return fillText(pattern, std::span<const std::string_view>(values.begin(), values.size()));
}
// The translation of msgid, filled with the values.
std::string trWith(std::string_view msgid, std::initializer_list<std::string_view> values);

} // namespace zazudi::platform
