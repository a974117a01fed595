#pragma once

// The display components on the study, each as its view shows it, so that a change to a component
// can be looked at without the windows around it.
namespace zazudi::tools {

class SnapshotContext;

// The ECG strip: a 10-second page on a normal and on a ventricular beat, a 3-second detail and the
// caliper ("linear-ecg-*").
void renderEcgStrips(SnapshotContext& context);
// Two pages of the compressed ECG ("compressed-ecg-*").
void renderCompressedEcg(SnapshotContext& context);
// The beat-class grid and the beat grid of its selected class ("beat-class-grid",
// "beat-selection-grid").
void renderBeatGrids(SnapshotContext& context);
// The RR-interval histogram ("histogram-rr").
void renderRrHistogram(SnapshotContext& context);
// The per-beat RR and heart-rate trends over the day and the last hour's RR as bars ("trend-*").
void renderBeatTrends(SnapshotContext& context);
// The Lorenz plot of successive RR intervals and the HRV analysis's hourly spectra in 3-D
// ("plot-lorenz", "plot3d-hourly-spectra*").
void renderHrvPlots(SnapshotContext& context);

} // namespace zazudi::tools
