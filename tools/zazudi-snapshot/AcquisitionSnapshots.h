#pragma once

// The dialogs that work on the recorder's memory card.
namespace zazudi::tools {

class SnapshotContext;

// Draws the patient event download for the study ("dump-recorder-events") and the card clearing
// ("clear-recorder"), each as it shows when opened.
void renderRecorderCardDialogs(SnapshotContext& context);

// Draws the acquisition dialog ("acquire-dialog") halfway through copying the study's recording
// into a new file of its own: the preview, the gauge and the time acquired so far.
void renderAcquireDialog(SnapshotContext& context);

} // namespace zazudi::tools
