/*
 * Fills each of the report's graphic views from the study and draws it without a report around it.
 * The signal views read the whole recording from one moment, the event time; the trend, the
 * histogram and the plot share one series of RR intervals; the surface takes its grid from the
 * hourly spectra. Each view is configured first and then passed to saveView, which sets its bounds
 * and saves a screen and a print picture. Nothing is drawn when the study has no signal or no beat
 * list.
 */
#include "ReportViewSnapshots.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DayHourlyPowerDensity.h"
#include "SnapshotContext.h"
#include "analysis/TTrend.h"
#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "report/graphics/TfrxEcgView.h"
#include "report/graphics/TfrxFullDisclosureView.h"
#include "report/graphics/TfrxHistogramView.h"
#include "report/graphics/TfrxPlot3DView.h"
#include "report/graphics/TfrxPlotView.h"
#include "report/graphics/TfrxSignalView.h"
#include "report/graphics/TfrxTrendView.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/StudyAnalyses.h"
#include "workflow/WholeRecording.h"

namespace zazudi::tools {
namespace {

using report::graphics::TfrxCustomGraphicView;

// The view on a white sheet of its own size, 100 % on a 96-dpi screen or printed at 300 dpi.
void saveView(SnapshotContext& context, TfrxCustomGraphicView& view, double widthMM, double heightMM, const std::string& name) {
    const double units = TfrxCustomGraphicView::kUnitsPerMillimetre;
    // Bounds are in report units, while the callers give millimetres.
    view.setBounds(QRectF(0, 0, widthMM * units, heightMM * units));
    for (const bool printing : {false, true}) {
        const double dpi = printing ? 300.0 : 96.0;
        // At 96 dpi a millimetre is 96 / 25.4 = 3.78 pixels whatever the unit is, so a view 180 mm
        // wide takes 680.3 pixels, rounded up to 681, and the image is 683 wide with the 2 spare
        // pixels. At 300 dpi the same view gives 2128.
        const double scale = dpi / 25.4 / units;  // pixels per report unit
        QImage image(static_cast<int>(std::ceil(widthMM * units * scale)) + 2,
                     static_cast<int>(std::ceil(heightMM * units * scale)) + 2, QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254));
        image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254));
        image.fill(Qt::white);
        {
            // The painter lives in its own block because it must have ended before the image is
            // saved.
            QPainter painter(&image);
            painter.scale(scale, scale);
            // The context repeats the painter's scale, so the view can tell how many pixels a
            // report unit covers.
            view.draw(painter, report::engine::DrawContext{view.bounds(), scale, scale, printing,
                                                           printing ? report::engine::DrawContext::kPrintTraceDpi : 0.0});
            // Back to pixel coordinates, so that the grey frame is placed on the image's outermost
            // pixels and not scaled with the view.
            painter.resetTransform();
            painter.setPen(Qt::lightGray);
            painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
        }
        context.save(image, name + (printing ? "-print" : ""));
    }
}

// Each beat's RR interval at its time, as the heart-rate analysis's "RR_TREND" holds it.
analysis::TTrend rrTrend(beats::TBeatList& list) {
    analysis::TTrend trend;
    beats::TBeat beat;
    // The next beat is looked up by the id of the one just read, so beat must keep that id through
    // the loop body.
    for (bool found = list.getFirstBeat(beat); found; found = list.getNextBeat(beat.id, beat)) {
        // Invalid beats and beats without a positive interval are left out, so neighbours in the
        // trend need not be neighbours in the recording.
        if (beat.valid && beat.getValue(beats::TBeat::RR) > 0) trend.add(beat.time, beat.getValue(beats::TBeat::RR));
    }
    return trend;
}

} // namespace

void renderReportViews(SnapshotContext& context) {
    study::TZazudiStudy& study = context.study();
    if (study.signal == nullptr || study.beatList == nullptr) return;
    // Every frame, as the report reads it: the recording's own signal serves whole blocks only, and
    // the views' last seconds were drawn flat where they reached its last, partial block.
    const std::unique_ptr<workflow::WholeRecording> recording = workflow::displayedRecording(study);
    signal::TSignal& signal = *recording;
    const double recordingStart = context.signalStart();
    // One hour in, or the middle of a recording shorter than two hours: 3000 s gives 1500.
    const double eventTime = std::min(3600.0, signal.getDuration() / 2);

    report::graphics::TfrxSignalView event("EventStripGraphic");
    event.setVerticalScale(0.5);
    event.setDuration(10.0);
    event.setStartTime(eventTime);
    event.setRecordingStart(recordingStart);
    event.setSignal(signal, study.beatList);
    saveView(context, event, 180, 70, "report-view-signal-strip");

    report::graphics::TfrxEcgView reference("ReferenceStripGraphic");
    reference.setVerticalScale(0.5);
    reference.setDuration(30.0);
    // Starts 10 s before the event strip and lasts 30 s, so the strip's 10 s are the middle third
    // of this one.
    reference.setStartTime(eventTime - 10.0);
    reference.setRecordingStart(0);
    reference.singleColumn = true;
    reference.showTimeLabels = reference.showGrid = reference.showCalibration = false;
    reference.setSignal(signal, study.beatList, {1, 0, 0, 0});
    saveView(context, reference, 180, 16, "report-view-reference-strip");

    report::graphics::TfrxEcgView columns("EcgStrip");
    columns.setStartTime(eventTime);
    columns.setRecordingStart(recordingStart);
    columns.setSignal(signal, study.beatList, {1, 1, 0, 0});
    saveView(context, columns, 180, 50, "report-view-ecg-two-columns");

    report::graphics::TfrxFullDisclosureView page("FullDisclosure");
    page.setRecordingStart(recordingStart);
    page.setStartTime(eventTime);
    // 40 lines of 30 s make a page of 20 minutes.
    page.setLineCount(40);
    page.setLineLength(30.0);
    page.setGain(2.5);
    page.setSignal(signal, {1, 1, 1, 1});
    saveView(context, page, 190, 255, "report-view-full-disclosure");

    const analysis::TTrend rr = rrTrend(*study.beatList);
    report::graphics::TfrxTrendView trend("TrendRR");
    trend.setValues(recordingStart, rr);
    // The limits are read back from the view, so the values must be set first.
    trend.chartState().setTimeLimits(trend.startTime(), trend.endTime());
    trend.chartState().setValueLimits(0.0, 2.0);
    trend.chartState().setNumberFormat("0.00");
    saveView(context, trend, 180, 45, "report-view-trend");

    report::graphics::TfrxHistogramView histogram("HistogramRR");
    histogram.setMinValue(0.0);
    histogram.setMaxValue(2.0);
    // From 0 to 2 s this makes 200 bins, with a scale mark every tenth bin.
    histogram.setBinSize(0.01);
    histogram.setScaleInterval(0.1);
    histogram.setNumberFormat("0.0");
    histogram.setValues(rr);
    saveView(context, histogram, 180, 45, "report-view-histogram");

    std::vector<double> xs;
    std::vector<double> ys;
    // Pairs each interval with the one after it: 0.8, 0.9, 0.7 gives the points (0.8, 0.9) and
    // (0.9, 0.7). Writing i + 1 < size, not i < size - 1, keeps an empty trend from wrapping round
    // to a huge unsigned limit.
    for (std::size_t i = 0; i + 1 < rr.yValues.size(); ++i) {
        xs.push_back(rr.yValues[i]);
        ys.push_back(rr.yValues[i + 1]);
    }
    report::graphics::TfrxPlotView lorenz("Lorenz");
    lorenz.setValues(static_cast<int>(xs.size()), xs.data(), ys.data());
    lorenz.chartState().setXValueLimits(0.0, 2.0);
    lorenz.chartState().setYValueLimits(0.0, 2.0);
    lorenz.chartState().setScaleInterval(0.5, 0.5);
    lorenz.chartState().setNumberFormat("0.0", "0.0");
    saveView(context, lorenz, 80, 80, "report-view-plot");

    const std::unique_ptr<workflow::StudyAnalyses> analyses = context.computedAnalyses();
    // The fraction of the day count is the time of day: a recording started at 09:00 passes 0.375.
    const DayHourlyPowerDensity spectra(study, recordingStart - std::floor(recordingStart));
    std::vector<double> x(static_cast<std::size_t>(spectra.xCount()));
    std::vector<double> y(static_cast<std::size_t>(spectra.yCount()));
    std::vector<double> z(x.size() * y.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = spectra.x(static_cast<int>(i));
    for (std::size_t j = 0; j < y.size(); ++j) {
        y[j] = spectra.y(static_cast<int>(j));
        // The grid is stored row by row, with x running fastest: with 3 columns, the value at i =
        // 1, j = 2 is at 1 + 2 * 3 = 7. The view is given the same two counts to read it by.
        for (std::size_t i = 0; i < x.size(); ++i) z[i + j * x.size()] = spectra.z(static_cast<int>(i), static_cast<int>(j));
    }
    report::graphics::TfrxPlot3DView surface("Spectra");
    surface.setValues(spectra.xCount(), spectra.yCount(), x.data(), y.data(), z.data());
    surface.chartState().setXValueLimits(0.0, 0.5);
    // The axis ends at y(yCount), one step past the last row filled above; max keeps that index at
    // 1 or more when there are no rows.
    surface.chartState().setYValueLimits(spectra.y(0), spectra.y(std::max(spectra.yCount(), 1)));
    surface.chartState().setZValueLimits(0.0, 0.005);
    // The y values are in days, so 1 / 24 puts a mark at each hour, to go with the hh:mm format.
    surface.chartState().setScaleInterval(0.05, 1.0 / 24, 0.001);
    surface.chartState().setNumberFormat("0.00", "hh:mm", "0.000");
    saveView(context, surface, 180, 110, "report-view-plot3d");
}

} // namespace zazudi::tools
