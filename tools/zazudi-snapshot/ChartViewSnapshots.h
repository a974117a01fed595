#pragma once

// The study window's chart views on their own, larger than in the study window.
namespace zazudi::tools {

class SnapshotContext;

// The trend and histogram view ("graphics-view"), the PR view ("pr-view") and the QT view on both
// of its pages ("qt-view", "qtc-view"), over the study's computed results.
void renderChartViews(SnapshotContext& context);
// The HRV view on each of its four views: "hrv-table-time", "hrv-graphics-time", "hrv-table-freq",
// "hrv-graphics-freq".
void renderHrvViews(SnapshotContext& context);

} // namespace zazudi::tools
