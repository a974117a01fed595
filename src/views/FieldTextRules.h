#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Texts typed into fields whose files keep Windows-1252 bytes in a field of fixed width (event
// descriptions, subtype labels). A text the file cannot keep as typed is refused at the field, so
// that nothing is cut or turned into '?' on the way to the file.
namespace zazudi::views {

// The characters of the UTF-8 text that Windows-1252 has no byte for, each once, in the order they
// first appear; a byte that is no valid UTF-8 counts as U+FFFD.
std::vector<char32_t> charactersOutsideCp1252(std::string_view utf8);

// The characters a text counts against its field: one per character, as each Windows-1252 character
// is one byte.
std::size_t typedCharacterCount(std::string_view utf8);

// Why the field cannot keep the text, translated, naming the field (its translated label), the
// characters it cannot hold, or how much too long it is; empty when the text is kept as typed.
// Characters are checked first: until they are changed the length means nothing on disk.
std::string fieldTextRefusal(std::string_view utf8, std::string_view fieldLabel, std::size_t maxCharacters);

} // namespace zazudi::views
