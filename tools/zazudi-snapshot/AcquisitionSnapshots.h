#pragma once

// The dialogs that work on the recorder's memory card.
namespace zazudi::tools {

class SnapshotContext;

// Draws the patient event download for the study ("dump-recorder-events") and the card clearing
// ("clear-recorder"), each as it shows when opened.
void renderRecorderCardDialogs(SnapshotContext& context);

} // namespace zazudi::tools
