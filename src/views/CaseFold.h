#pragma once

#include <string_view>

namespace zazudi::views {

// Orders two UTF-8 texts character by character with the letters of Windows-1252 (ASCII, the
// accented Latin letters, Š, Œ, Ž, Ÿ) compared without regard to case, as the lists of the Windows
// workstation ordered their items: "dolor" < "Mareo" < "palpitaciones". Negative, 0 or positive.
int compareIgnoringCase(std::string_view first, std::string_view second);

} // namespace zazudi::views
