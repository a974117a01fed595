#pragma once

// The views that read the study's results: the arrhythmia events and the report-data summary.
namespace zazudi::tools {

class SnapshotContext;

// The arrhythmia view on the category with the most events that show a detail (a length, beats,
// a rate), its first row selected ("arrhythmia-view").
void renderArrhythmiaView(SnapshotContext& context);
// The report-data summary as it stands beside the conclusion ("data-view").
void renderDataView(SnapshotContext& context);

} // namespace zazudi::tools
