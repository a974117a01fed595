#include "app/ApplicationStart.h"

// The workstation reads no command line.
int main(int argc, char** argv) { return zazudi::app::runApplication(argc, argv, zazudi::app::workstationServices()); }
