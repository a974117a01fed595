#pragma once

// The report's dialogs over the study's report data.
namespace zazudi::tools {

class SnapshotContext;

// The report data editor in the data folder's row order, with a value typed over the computed mean
// heart rate ("report-data-editor"), and the report options with the full disclosure checked
// ("report-options"); the study's report data is left as it was.
void renderReportDialogs(SnapshotContext& context);

} // namespace zazudi::tools
