#pragma once

#include <string>
#include <string_view>

// The program's version values, fixed when it is built: "ProductVersion" and "FileVersion" (the
// release as four numbers separated by points, the same in both), "ProductName" and "CompanyName".
// Any other name gives an empty text.
namespace zazudi::app {

std::string versionString(std::string_view name);

} // namespace zazudi::app
