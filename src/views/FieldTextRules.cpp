/*
 * Decides whether a typed text fits a fixed-width Windows-1252 field and words the refusal if not.
 * fieldTextRefusal first collects the characters without a byte, then compares the character count
 * with the limit; that count equals the bytes needed only once the first check has passed.
 */
#include "views/FieldTextRules.h"

#include <algorithm>

#include "platform/Cp1252.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"

namespace zazudi::views {
namespace {

// Windows-1252 has no byte for this character, so a malformed byte ends up among the refused ones.
constexpr char32_t kReplacement = 0xFFFD;

// Each character between guillemets with its code point: marks, blanks and controls that show as
// nothing are still named.
std::string namedCharacters(const std::vector<char32_t>& characters) {
    std::string names;
    for (const char32_t character : characters) {
        if (!names.empty()) names += ", ";
        names += "\xC2\xAB";
        // Controls are left out between the guillemets so they cannot disturb the message: a tab
        // is named «» (U+0009), an omega «Ω» (U+03A9).
        if (character >= 0x20 && character != 0x7F) platform::appendUtf8(names, character);
        names += "\xC2\xBB (U+" + platform::formatC("%04X", static_cast<unsigned>(character)) + ")";
    }
    return names;
}

} // namespace

std::vector<char32_t> charactersOutsideCp1252(std::string_view utf8) {
    std::vector<char32_t> outside;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t character = 0;
        const std::size_t length = platform::decodeUtf8(utf8, pos, character);
        if (length == 0) character = kReplacement;
        // A malformed byte advances by one, which keeps the loop moving and resumes decoding at
        // the very next byte.
        pos += length == 0 ? 1 : length;
        if (platform::cp1252Byte(character)) continue;
        if (std::find(outside.begin(), outside.end(), character) == outside.end()) outside.push_back(character);
    }
    return outside;
}

std::size_t typedCharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    // Counts code points, not bytes: "año" is 4 bytes of UTF-8 but 3 characters.
    platform::forEachCodePoint(utf8, [&count](char32_t) { ++count; });
    return count;
}

std::string fieldTextRefusal(std::string_view utf8, std::string_view fieldLabel, std::size_t maxCharacters) {
    const std::vector<char32_t> outside = charactersOutsideCp1252(utf8);
    if (!outside.empty()) {
        return platform::trWith("El campo «%s» contiene caracteres que no se pueden guardar: %s. Cámbielos o quítelos.",
                                {fieldLabel, namedCharacters(outside)});
    }
    const std::size_t count = typedCharacterCount(utf8);
    if (count <= maxCharacters) return {};
    // The subtraction is unsigned and relies on the return above: 45 characters against 40 give 5
    // to remove.
    return platform::trWith("El campo «%s» tiene %s caracteres y guarda hasta %s. Acórtelo en %s caracteres.",
                            {fieldLabel, platform::formatInt(static_cast<long long>(count)), platform::formatInt(static_cast<long long>(maxCharacters)),
                             platform::formatInt(static_cast<long long>(count - maxCharacters))});
}

} // namespace zazudi::views
