#include "app/InterfaceLanguage.h"

namespace zazudi::app {

std::string systemInterfaceLanguage(QLocale::Language system) {
    switch (system) {
    case QLocale::Spanish: return "es";
    case QLocale::Italian: return "it";
    case QLocale::Portuguese: return "pt";
    default: return "en";
    }
}

std::string interfaceLanguage(std::string_view configured, QLocale::Language system) {
    // The language dialog stores short codes; a longer text is no code at all and counts as unset.
    if (!configured.empty() && configured.size() <= kMaxLanguageCode) return std::string(configured);
    return systemInterfaceLanguage(system);
}

} // namespace zazudi::app
