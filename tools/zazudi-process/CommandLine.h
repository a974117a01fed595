#pragma once

#include <filesystem>
#include <string>

namespace zazudi::tools {

// What the program is asked to do. "-h" or "--help" anywhere asks for the usage; "--" ends the
// options, so that an input whose name begins with "-" can be given; any other word beginning with
// "-" is an unknown option.
struct CommandLine {
    bool help = false;
    std::string error;  // why the words cannot be run; empty when they can
    std::filesystem::path input;
    std::filesystem::path outputFolder;
};

CommandLine parseCommandLine(int argc, const char* const argv[]);

// The usage text, ending with a line break.
extern const char* const kUsage;

} // namespace zazudi::tools
