#pragma once

// The workstation's own windows on the study.
namespace zazudi::tools {

class SnapshotContext;

// The main window as it opens, its home page shown ("main-window"), then with the study open in its
// study window ("main-window-study"); closed as the user closes it.
void renderMainWindow(SnapshotContext& context);

// The study window on the study, each view key shown in turn ("study-window-<key>": "ecg", "data",
// "compressedEcg", ... "report"), the window then closed as the user closes it.
void renderStudyWindow(SnapshotContext& context);
// The review's edits in the study window, each followed by the results update: a beat relabelled V
// on the strip, shown beside the report-data summary ("review-relabelled"), then the second and third
// events of the busiest arrhythmia category deleted ("review-events-deleted"). The edits go to the
// copy of the study, so the renderer is the table's last: every other picture shows the study as
// stored.
void renderReviewEdits(SnapshotContext& context);

// Every dialog of the start-up table that is built so far, made as start-up makes them and drawn
// one by one, each under its name in the table ("AboutBox", ...); the main window, the table's first
// row, has its own renderer. A dialog added to the table appears here without a row of its own. One
// that cannot be made or drawn is named in the error; the others are still drawn.
void renderStartDialogs(SnapshotContext& context);

// The patient list on the database's patients, the first row selected ("patient-list"), and the
// patient data dialog editing that patient ("patient-data").
void renderPatientDialogs(SnapshotContext& context);
// The beat colour dialog on each of its three pages ("color-code-config-<page>", 0 to 2), its
// preview on the demo recording beside the program.
void renderColorCodeConfig(SnapshotContext& context);

} // namespace zazudi::tools
