#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zazudi::tools {

// zazudi-snapshot DATA STUDY OUTDIR [--lang xx] [--report-lang xx] [--printed-events]. "-h" or
// "--help" anywhere asks for the usage, "--version" for the version (the first asked wins); "--"
// ends the options.
struct SnapshotCommandLine {
    bool help = false;
    bool version = false;
    std::string error;  // why the words cannot be run, in the program's language; empty when they can
    std::filesystem::path dataFolder;
    std::int32_t studyId = 0;
    std::filesystem::path outputFolder;
    std::string language = "es";  // one of the languages the workstation speaks
    std::string reportLanguage;   // the report's language setting; empty: unset, the report follows the system
    bool printedEvents = false;   // the study gets printed events and full disclosure first
};

SnapshotCommandLine parseSnapshotCommandLine(int argc, const char* const argv[]);

// The usage text in the program's language, ending with a line break.
std::string snapshotUsage();

} // namespace zazudi::tools
