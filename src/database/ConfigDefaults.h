#pragma once

#include <string>
#include <string_view>

namespace zazudi::database {

// The built-in default of a setting key, compared exactly (case counts); the empty text for a key
// without one. The lead names and the recording source follow the application's current language,
// and the colour codes of the beat types are keyed by the current one-letter type labels (asking for
// one before the labels are assigned throws the beat model's error).
std::string builtInConfigDefault(std::string_view key);

} // namespace zazudi::database
