#pragma once

#include <QLocale>
#include <string>
#include <string_view>

// The language of the user interface: the setting "language/application" when it holds one (taken
// as it stands, even without a catalogue; more than kMaxLanguageCode characters count as unset), else the user's system language when the workstation
// speaks it (English, Spanish, Italian, Portuguese), else English.
namespace zazudi::app {

constexpr std::size_t kMaxLanguageCode = 31;

std::string interfaceLanguage(std::string_view configured, QLocale::Language system);

// The system's choice alone, for texts shown before the settings can be read.
std::string systemInterfaceLanguage(QLocale::Language system);

} // namespace zazudi::app
