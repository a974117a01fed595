#pragma once

#include <string>
#include <string_view>

namespace zazudi::app {

// The language of the user interface: the setting "language/application" when it holds one, else
// the system's language when the workstation speaks it (English, Spanish, Italian, Portuguese),
// else English. The setting is taken as it stands (the language dialog writes only codes); the
// system's is its language part ("es_AR" and "es" both give "es").
std::string chooseInterfaceLanguage(std::string_view setting, std::string_view systemLocaleName);

} // namespace zazudi::app
