/*
 * Looks up a message in the catalogue of a language and domain, and falls back to the message
 * itself. translate takes the domain's own language if it has one, else the general one, while
 * translateIn is given the language; both then go through lookupLocked to catalogue, which loads a
 * file at first use and keeps it. One mutex guards the folder, the languages and the loaded
 * catalogues. It is not recursive, so folderLocked, catalogue and lookupLocked expect it held and
 * must not call the public methods that lock it.
 */
#include "platform/Translator.h"

#include <cctype>
#include <set>

#include "platform/Folders.h"
#include "platform/ZazudiError.h"

namespace zazudi::platform {

void Translator::setLocaleFolder(std::filesystem::path folder) {
    const std::lock_guard guard(mutex_);
    localeFolder_ = std::move(folder);
    // The cache key holds no folder, so catalogues of the old folder would otherwise stay in use.
    catalogues_.clear();
}

void Translator::setLanguage(std::string_view language) {
    const std::lock_guard guard(mutex_);
    language_ = language;
}

std::string Translator::language() const {
    const std::lock_guard guard(mutex_);
    return language_;
}

void Translator::setDomainLanguage(std::string_view domain, std::string_view language) {
    const std::lock_guard guard(mutex_);
    if (language.empty()) {
        domainLanguages_.erase(std::string(domain));
    } else {
        domainLanguages_[std::string(domain)] = language;
    }
}

std::filesystem::path Translator::folderLocked() const {
    return localeFolder_ ? *localeFolder_ : folders().resourceFolder() / "locale";
}

std::filesystem::path Translator::localeFolder() const {
    const std::lock_guard guard(mutex_);
    return folderLocked();
}

std::vector<std::string> Translator::installedLanguages(std::string_view domain) const {
    std::set<std::string> codes;
    std::error_code error;
    // localeFolder takes and releases the lock itself: holding the mutex here would deadlock, and
    // this way the disk scan does not hold up translations.
    const std::filesystem::path folder = localeFolder();
    // With the error code a missing folder gives an empty list instead of an exception, and an
    // error midway ends the scan with the codes found so far.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        const std::filesystem::path file = entry->path() / "LC_MESSAGES" / (std::string(domain) + ".mo");
        std::error_code fileError;
        if (!std::filesystem::is_regular_file(file, fileError)) continue;
        std::string code = name;
        for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        codes.insert(std::move(code));
    }
    return {codes.begin(), codes.end()};
}

// The reference points into the map. Later insertions do not move it, but setLocaleFolder destroys
// it, so use it only while the mutex is held.
const MoCatalog& Translator::catalogue(const std::string& language, const std::string& domain) {
    const auto key = std::make_pair(language, domain);
    if (const auto found = catalogues_.find(key); found != catalogues_.end()) return found->second;
    MoCatalog loaded;
    try {
        const std::filesystem::path folder = folderLocked();
        const std::filesystem::path file = folder / language / "LC_MESSAGES" / (domain + ".mo");
        if (std::filesystem::exists(file)) loaded = MoCatalog::load(file);
    } catch (const ZazudiError&) {
        // A missing or damaged catalogue leaves the Spanish texts; translation never fails.
    }
    // A missing file is kept as an empty catalogue too, so the disk is not tried again for that
    // pair until setLocaleFolder clears the cache.
    return catalogues_.emplace(key, std::move(loaded)).first->second;
}

std::string Translator::lookupLocked(const std::string& language, std::string_view domain, std::string_view msgid) {
    const std::string* text = catalogue(language, std::string(domain)).find(msgid);
    return text ? *text : std::string(msgid);
}

std::string Translator::translate(std::string_view domain, std::string_view msgid) {
    const std::lock_guard guard(mutex_);
    const auto own = domainLanguages_.find(domain);
    return lookupLocked(own == domainLanguages_.end() ? language_ : own->second, domain, msgid);
}

std::string Translator::translateIn(std::string_view language, std::string_view domain, std::string_view msgid) {
    const std::lock_guard guard(mutex_);
    return lookupLocked(std::string(language), domain, msgid);
}

Translator& translator() {
    static Translator instance;
    return instance;
}

std::string tr(std::string_view msgid) { return translator().translate("default", msgid); }

std::string dtr(std::string_view domain, std::string_view msgid) { return translator().translate(domain, msgid); }

// One pass from left to right: "%s: %d%%" with "a" and "5" gives "a: 5%". Values left over are
// ignored.
std::string fillText(std::string_view pattern, std::span<const std::string_view> values) {
    std::string text;
    text.reserve(pattern.size());
    auto next = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 == pattern.size()) {
            text += c;
            continue;
        }
        const char kind = pattern[i + 1];
        if (kind == '%') {
            text += '%';
            ++i;
        } else if (kind == 's' || kind == 'd' || kind == 'i') {
            if (next != values.end()) text += *next++;
            ++i;
        } else {
            // An unknown pair such as "%x", or a width as in "%5d", stays in the text and takes no
            // value; the next turn copies the character after the percent sign.
            text += c;
        }
    }
    return text;
}

std::string trWith(std::string_view msgid, std::initializer_list<std::string_view> values) {
    // The pattern is translated before it is filled, so the catalogue key is the text with its
    // placeholders. Values go in by position, so a translation must keep their order.
    return fillText(tr(msgid), values);
}

} // namespace zazudi::platform
