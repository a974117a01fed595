#pragma once

namespace zazudi::tools {

class SnapshotContext;

// The study window's report view with the study's report built, and every sheet of that report
// drawn at 100 % ("report-page-01.png" ...), and the report as "report.pdf".
void renderReportFrame(SnapshotContext& context);

} // namespace zazudi::tools
