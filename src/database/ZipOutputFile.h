#pragma once

#include <filesystem>

struct zip_error;
struct zip_source;

namespace zazudi::database {

// The file a new zip archive is written to, as a libzip source that writes through the product's
// file helper (and so through its one file seam): a temporary file beside the target, synced and
// renamed over the target when libzip commits the archive, removed when libzip rolls it back or
// frees the source uncommitted. Until the commit the target stays as it was.
//
// For zip_open_from_source with ZIP_CREATE | ZIP_TRUNCATE; the archive owns the source. Null, with
// the error set, when the source cannot be made.
zip_source* makeZipOutputFile(const std::filesystem::path& target, zip_error* error);

} // namespace zazudi::database
