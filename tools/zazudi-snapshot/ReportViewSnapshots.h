#pragma once

namespace zazudi::tools {

class SnapshotContext;

// Each of the report's graphic views filled from the study as the report fills them, drawn at
// 100 % as the preview shows them ("report-view-*") and at 300 dpi as printed
// ("report-view-*-print").
void renderReportViews(SnapshotContext& context);

} // namespace zazudi::tools
