#pragma once

// The workstation's own windows on the study.
namespace zazudi::tools {

class SnapshotContext;

// Every window and dialog of the start-up table that is built so far, made as start-up makes them
// (the main window first, on the snapshot's database) and drawn one by one, each under its name in
// the table ("MainForm", "AboutBox", ...). A window added to the table appears here without a row of
// its own. One that cannot be made or drawn is named in the error; the others are still drawn.
void renderStartWindows(SnapshotContext& context);

} // namespace zazudi::tools
