#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zazudi::tools {

class SnapshotContext;

// One renderer of the snapshot: a name (the first part of its pictures' file names, and what a
// failure names) and the function that draws its windows into the context's output folder. A row
// that fails is reported and the next one runs.
struct SnapshotRow {
    std::string name;
    std::function<void(SnapshotContext&)> render;
};

// Every renderer, in the order they run: the windows first, then the display components. A new
// window or dialog adds its row here.
const std::vector<SnapshotRow>& snapshotRows();

} // namespace zazudi::tools
