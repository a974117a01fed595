/*
 * Looks up a name by exact, case-sensitive comparison; both version names copy the same platform
 * value into an owned string.
 */
#include "app/VersionString.h"

#include "platform/ProductVersion.h"

namespace zazudi::app {

std::string versionString(std::string_view name) {
    if (name == "ProductVersion" || name == "FileVersion") return std::string(platform::productVersion());
    if (name == "ProductName") return "Quenalt Zazudi";
    if (name == "CompanyName") return "Tobris";
    return {};
}

} // namespace zazudi::app
