#pragma once

// The morphology view and its subtype dialog.
namespace zazudi::tools {

class SnapshotContext;

// The morphology view over the study's classes, the largest current, with a subtype label added to
// the tree ("classification-view"), and the same view on the unclassified beats
// ("classification-unclassified"). The label is the study's for this run only: nothing is saved.
void renderClassificationView(SnapshotContext& context);
// The subtype dialog for a new label and for the rename of one ("subclass-dialog-new",
// "subclass-dialog-edit").
void renderSubclassDialog(SnapshotContext& context);

} // namespace zazudi::tools
