#pragma once

// The import of the earlier product generation's recordings.
namespace zazudi::tools {

class SnapshotContext;

// Draws the import dialog ("import-legacy") as it shows when opened on a folder of three small
// recordings made for it in the run's settings folder, which the dialog remembers as its last one.
void renderImportLegacyDialog(SnapshotContext& context);

} // namespace zazudi::tools
