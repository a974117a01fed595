#pragma once

#include <algorithm>
#include <string_view>

namespace zazudi::platform {

// Texts equal but for the case of their ASCII letters, whatever the process's locale: file names on
// a card, extensions, archive entries, template and encoding names are compared this way.
inline bool equalIgnoringCase(std::string_view a, std::string_view b) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&fold](char x, char y) { return fold(x) == fold(y); });
}

} // namespace zazudi::platform
