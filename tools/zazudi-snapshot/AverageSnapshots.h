#pragma once

// The average beat view and the manual ST dialog.
namespace zazudi::tools {

class SnapshotContext;

// The average view over the 20 s before the beat ten minutes into the study ("average-view").
void renderAverageView(SnapshotContext& context);
// The manual ST dialog as it opens on the study, before "Iniciar" ("user-st-measure").
void renderUserSTMeasure(SnapshotContext& context);

} // namespace zazudi::tools
