#pragma once

#include <filesystem>
#include <string>

namespace zazudi::tools {

// What the program is asked to do. "-h" or "--help" anywhere asks for the usage, "--version" for
// the version (the usage wins when both are asked); "--" ends the options, so that an input whose
// name begins with "-" can be given; any other word beginning with "-" is an unknown option.
struct CommandLine {
    bool help = false;
    bool version = false;
    std::string error;  // why the words cannot be run; empty when they can
    std::filesystem::path input;
    std::filesystem::path outputFolder;
    // "--threads N": the threads the road may use, the calling one included; 0 when not given
    // (one per processor core).
    int threads = 0;
};

CommandLine parseCommandLine(int argc, const char* const argv[]);

// The usage text in the program's language, ending with a line break.
std::string usage();

} // namespace zazudi::tools
