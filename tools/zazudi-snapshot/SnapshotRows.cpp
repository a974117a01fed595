/*
 * Ties each row name to the function that draws it, in one table whose order is the running order.
 * The renderers work on the same database, so a row can find what an earlier one left:
 * "study-data" fills empty pick lists and "study-dialogs" adds studies. A row that changes the
 * study's results belongs after those that show them.
 */
#include "SnapshotRows.h"

#include "AcquisitionSnapshots.h"
#include "ChartViewSnapshots.h"
#include "AverageSnapshots.h"
#include "ComponentSnapshots.h"
#include "ConclusionSnapshots.h"
#include "EventEditorSnapshots.h"
#include "ImportSnapshots.h"
#include "LegacyImportSnapshots.h"
#include "MorphologySnapshots.h"
#include "ReportFormSnapshots.h"
#include "ReportDialogSnapshots.h"
#include "ReportFrameSnapshots.h"
#include "ReportViewSnapshots.h"
#include "ResultViewSnapshots.h"
#include "StudyDataSnapshots.h"
#include "StudyDialogSnapshots.h"
#include "TablesSnapshots.h"
#include "WindowSnapshots.h"
#include "WorkflowDialogSnapshots.h"

namespace zazudi::tools {

// The row names do not set the picture names, which each renderer passes to save() itself:
// "study-dialogs" gives "open-study.png" and "study-organizer.png", for example.
const std::vector<SnapshotRow>& snapshotRows() {
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // and the rows in it.
    static const std::vector<SnapshotRow> rows = {
        {"main-window", renderMainWindow},
        {"study-window", renderStudyWindow},
        {"start-dialogs", renderStartDialogs},
        {"linear-ecg", renderEcgStrips},
        {"compressed-ecg", renderCompressedEcg},
        {"beat-grids", renderBeatGrids},
        {"histogram-rr", renderRrHistogram},
        {"trends", renderBeatTrends},
        {"hrv-plots", renderHrvPlots},
        {"patient-dialogs", renderPatientDialogs},
        {"color-code-config", renderColorCodeConfig},
        {"study-data", renderStudyData},
        {"study-dialogs", renderStudyDialogs},
        {"pre-process-dialog", renderPreProcessDialog},
        {"process-dialog", renderProcessDialog},
        {"recorder-card-dialogs", renderRecorderCardDialogs},
        {"event-editor", renderEventEditor},
        {"import-dialogs", renderImportDialogs},
        {"acquire-dialog", renderAcquireDialog},
        {"events-view", renderEventsView},
        {"import-legacy-dialog", renderImportLegacyDialog},
        {"tables-view", renderTablesView},
        {"classification-view", renderClassificationView},
        {"subclass-dialog", renderSubclassDialog},
        {"report-views", renderReportViews},
        {"arrhythmia-view", renderArrhythmiaView},
        {"data-view", renderDataView},
        {"chart-views", renderChartViews},
        {"average-view", renderAverageView},
        {"user-st-measure", renderUserSTMeasure},
        {"conclusions-view", renderConclusionView},
        {"phrase-dialog", renderPhraseDialog},
        {"hrv-views", renderHrvViews},
        {"report-progress", renderReportProgress},
        {"report-dialogs", renderReportDialogs},
        {"report-frame", renderReportFrame},
        // Last: it edits the study.
        {"review-edits", renderReviewEdits},
    };
    return rows;
}

} // namespace zazudi::tools
