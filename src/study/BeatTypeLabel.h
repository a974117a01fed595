#pragma once

#include <string>
#include <string_view>

namespace zazudi::study {

// The display label of basic beat type 0 to 5 (N, V, F, S, P, U): the translation of "%N" ...
// "%U" in the domain "TypeLabels" in the current language, the key itself when the catalogue has
// none; the empty text for any other type.
std::string getBeatTypeLabel(int type);
// The same label in the given language ("en", "es", ...), the application's language untouched.
std::string getBeatTypeLabel(int type, std::string_view language);

} // namespace zazudi::study
