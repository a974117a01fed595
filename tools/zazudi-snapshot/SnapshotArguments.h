#pragma once

#include <string>

#include "SnapshotCommandLine.h"

namespace zazudi::tools {

// Checks once, before anything is copied or drawn, that the run can be made: DATA a folder that can
// be read, holding the study file of STUDY, and OUTDIR a folder that can be written (made when
// missing, as the usage says). Returns what is wrong, translated, naming the user's folder; empty
// when nothing is.
std::string checkSnapshotArguments(const SnapshotCommandLine& line);

} // namespace zazudi::tools
