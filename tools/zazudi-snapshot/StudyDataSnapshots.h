#pragma once

namespace zazudi::tools {

class SnapshotContext;

// The study data dialog: for a new study with the recorder's texts ("study-data-new"), for the
// study with its pick lists ("study-data-study"), and with the start's pickers open
// ("study-data-pickers").
void renderStudyData(SnapshotContext& context);

} // namespace zazudi::tools
