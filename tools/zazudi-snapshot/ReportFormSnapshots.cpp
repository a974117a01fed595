/*
 * Puts the report's progress dialog at sheet 12 by hand, with no report being prepared, and saves
 * its picture.
 */
#include "ReportFormSnapshots.h"

#include "SnapshotContext.h"
#include "report/form/TFormReportProgress.h"

namespace zazudi::tools {

void renderReportProgress(SnapshotContext& context) {
    report::form::TFormReportProgress dialog;
    dialog.start(1);
    dialog.progress(12);
    dialog.adjustSize();
    context.save(dialog, "report-progress");
    dialog.stop();
}

} // namespace zazudi::tools
