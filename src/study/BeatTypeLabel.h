#pragma once

#include <string>

namespace zazudi::study {

// The display label of basic beat type 0 to 5 (N, V, F, S, P, U): the translation of "%N" ...
// "%U" in the domain "TypeLabels" in the current language, the key itself when the catalogue has
// none; the empty text for any other type.
std::string getBeatTypeLabel(int type);

} // namespace zazudi::study
