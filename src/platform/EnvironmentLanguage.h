#pragma once

#include <functional>
#include <string>
#include <vector>

// The language a command-line tool speaks: the user's, as the environment gives it to every GNU
// program (LANGUAGE, its first entry, then LC_ALL, LC_MESSAGES and LANG), cut to its language code
// ("pt_BR.UTF-8" -> "pt"). English when the environment names none ("C", "POSIX", unset) or one the
// program has no catalogue for.
namespace zazudi::platform {

using EnvironmentReader = std::function<const char*(const char* name)>;

std::string environmentLanguage(const std::vector<std::string>& spoken, const EnvironmentReader& read);

// The same over the process's environment and the languages with a catalogue installed.
std::string environmentLanguage();

} // namespace zazudi::platform
