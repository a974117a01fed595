#pragma once

// The dialogs that bring recordings in from files.
namespace zazudi::tools {

class SnapshotContext;

// Draws the recording-file import ("import-recordings") listing a folder with the study's
// recording under two names, one in the upper case of a recorder card.
void renderImportDialogs(SnapshotContext& context);

} // namespace zazudi::tools
