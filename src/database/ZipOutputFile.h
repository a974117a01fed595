#pragma once

#include <filesystem>
#include <functional>
#include <string>

struct zip_error;
struct zip_source;

namespace zazudi::database {

// The suffix of the next temporary name to try; random unless a test sets its own.
using TemporarySuffixes = std::function<std::string()>;
std::string randomTemporarySuffix();

// The file a new zip archive is written to, as a libzip source that writes through the product's
// file helper (and so through its one file seam): a temporary file beside the target, synced and
// renamed over the target when libzip commits the archive, removed when libzip rolls it back or
// frees the source uncommitted. Until the commit the target stays as it was.
//
// The temporary file is "." + the target's name + ".tmp" + a suffix, created new: a file or a
// symbolic link already under that name is neither written nor followed (the archive's folder may
// be shared), and the next suffix is tried; only the file made here is ever removed.
//
// For zip_open_from_source with ZIP_CREATE | ZIP_TRUNCATE; the archive owns the source. Null, with
// the error set, when the source cannot be made.
zip_source* makeZipOutputFile(const std::filesystem::path& target, zip_error* error,
                              TemporarySuffixes suffixes = randomTemporarySuffix);

} // namespace zazudi::database
