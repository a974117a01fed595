/*
 * Hands out ZAZUDI_VERSION, alone or after a program's name in a newly built string.
 */
#include "platform/ProductVersion.h"

namespace zazudi::platform {

std::string_view productVersion() { return ZAZUDI_VERSION; }

std::string versionLine(std::string_view program) {
    return std::string(program) + " (Quenalt Zazudi) " + std::string(productVersion());
}

} // namespace zazudi::platform
