#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ZazudiError.h"

struct zip_error;

namespace zazudi::database {

// Why libzip failed, in the user's words: its error code read as ours ("no es un archivo zip",
// "el archivo zip está dañado"), or the system's reason when the failure was the system's.
std::string zipReasonText(const zip_error& error);

// libzip's failure on the archive (and the entry, when one is named) as the file layer's error
// of that text, to throw once libzip's objects are freed: its detail, which the user reads, names
// the archive and gives the reason in the user's language; libzip's own English text goes to the
// log alone.
platform::ZazudiError zipFailure(const char* text, const std::filesystem::path& archive, std::string_view entry,
                                 zip_error& error);

} // namespace zazudi::database
