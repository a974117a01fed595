#pragma once

namespace zazudi::tools {

class SnapshotContext;

// The tables view of the study's computed results: each of its three tables, and the general one
// with a row open in the edit grid.
void renderTablesView(SnapshotContext& context);

} // namespace zazudi::tools
