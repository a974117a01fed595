#include <cstdio>
#include <cstring>

#include "app/ApplicationStart.h"
#include "platform/ProductVersion.h"

// The workstation reads no command line of its own, but answers "--version" as every program of
// the desktop does, before it logs or opens anything. The rest is Qt's (-platform, -style, ...).
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts(zazudi::platform::versionLine("quenalt-zazudi").c_str());
        return 0;
    }
    return zazudi::app::runApplication(argc, argv, zazudi::app::workstationServices());
}
