#pragma once

#include <filesystem>

namespace zazudi::study {

// A small file of a study that could not be read when the study was opened, and that the study
// could do without: the damaged file was renamed beside it (never deleted, so that what it holds
// can still be recovered) and the study opened with a file made anew in its place. The database
// notes one per file as it opens the study; the road that shows the study tells the user.
struct SetAsideFile {
    std::filesystem::path file;    // the study's own file, made anew
    std::filesystem::path keptAs;  // the damaged file under its new name; empty when it was missing
};

} // namespace zazudi::study
