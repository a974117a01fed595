#pragma once

// The dialogs of the preparation of a study, on the study.
namespace zazudi::tools {

class SnapshotContext;

// The pre-processing dialog as it opens on the study, with a scratch recording file as its output
// ("pre-process-dialog"), then with the mains filter and an inverted channel chosen
// ("pre-process-dialog-options"); closed with Ignore, the scratch file deleted.
void renderPreProcessDialog(SnapshotContext& context);

// The processing dialog as it opens on the study ("process-dialog"), then with a selection and the
// beat annotations shown ("process-dialog-selection"); closed as the user closes it.
void renderProcessDialog(SnapshotContext& context);

} // namespace zazudi::tools
