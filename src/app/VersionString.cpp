#include "app/VersionString.h"

namespace zazudi::app {

std::string versionString(std::string_view name) {
    if (name == "ProductVersion" || name == "FileVersion") return ZAZUDI_VERSION;
    if (name == "ProductName") return "Quenalt Zazudi";
    if (name == "CompanyName") return "Tobris";
    return {};
}

} // namespace zazudi::app
