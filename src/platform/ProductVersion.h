#pragma once

#include <string>
#include <string_view>

// The release, fixed when the program is built: four numbers separated by points, the same in the
// workstation's version values and in every tool's --version.
namespace zazudi::platform {

std::string_view productVersion();
// The line a program prints for --version: "<program> (Quenalt Zazudi) <release>".
std::string versionLine(std::string_view program);

} // namespace zazudi::platform
