#include "app/InterfaceLanguage.h"

#include <array>

namespace zazudi::app {

std::string chooseInterfaceLanguage(std::string_view setting, std::string_view systemLocaleName) {
    if (!setting.empty()) {
        return std::string(setting);
    }
    const std::string_view language = systemLocaleName.substr(0, systemLocaleName.find_first_of("_-.@"));
    for (const std::string_view spoken : std::array<std::string_view, 4>{"en", "es", "it", "pt"}) {
        if (language == spoken) {
            return std::string(spoken);
        }
    }
    return "en";
}

} // namespace zazudi::app
