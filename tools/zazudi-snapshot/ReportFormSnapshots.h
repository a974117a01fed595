#pragma once

namespace zazudi::tools {

class SnapshotContext;

// The page counter while a report prepares, at sheet 12 ("report-progress").
void renderReportProgress(SnapshotContext& context);

} // namespace zazudi::tools
