#include "ComponentSnapshots.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>

#include "DayBeatTrend.h"
#include "DayHourlyPowerDensity.h"
#include "DayLorenzPoints.h"
#include "DayRrIntervals.h"
#include "SnapshotContext.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "components/LinearEcgGeometry.h"
#include "components/TBeatClassDisplay.h"
#include "components/TBeatSelectionDisplay.h"
#include "components/TCompressedEcgDisplay.h"
#include "components/THistogramGraphic.h"
#include "components/TLinearEcgDisplay.h"
#include "components/TPlot3DGraphic.h"
#include "components/TPlotGraphic.h"
#include "components/TTrendGraphic.h"
#include "database/TZazudiDatabase.h"
#include "platform/Translator.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::tools {
namespace {

// The id of the first valid beat at or after the time whose class label begins with the type, or -1.
int findBeatOfType(study::TZazudiStudy& study, double from, char type) {
    beats::TBeat beat;
    bool found = study.beatList->findBeatAfter(from, beat);
    for (; found; found = study.beatList->getNextBeat(beat.id, beat)) {
        beats::TBeatClass* beatClass = beat.valid ? study.beatClassification->getClass(beat.classId) : nullptr;
        if (beatClass && !beatClass->getLabel().empty() && beatClass->getLabel()[0] == type) return beat.id;
    }
    return -1;
}

// The beats the pictures centre on: a normal and a ventricular one from the middle of the
// recording on (the first of the study when there is none), the middle beat otherwise.
struct PictureBeats {
    int normal = -1;
    int ventricular = -1;
    int middle = 0;
    int normalOrMiddle() const { return normal >= 0 ? normal : middle; }
};

PictureBeats pictureBeats(study::TZazudiStudy& study) {
    PictureBeats beats;
    beats.middle = study.beatList->getCount() / 2;
    beats::TBeat middle;
    const double from = study.beatList->getBeat(beats.middle, middle) ? middle.time : 0.0;
    for (const double start : {from, 0.0}) {
        if (beats.normal < 0) beats.normal = findBeatOfType(study, start, 'N');
        if (beats.ventricular < 0) beats.ventricular = findBeatOfType(study, start, 'V');
    }
    return beats;
}

const database::EcgColorData* selectedColours(SnapshotContext& context) {
    return context.database().selectedColorGroup();
}

class StripPictures {
public:
    explicit StripPictures(SnapshotContext& context) : context_(context) {
        study::TZazudiStudy& study = context.study();
        display_.resize(1600, 600);
        display_.show();
        components::LinearEcgControl& control = display_.control();
        if (const database::EcgColorData* group = selectedColours(context)) control.setColorGroup(*group);
        control.setSignal(study.signal);
        control.setBeatList(study.beatList);
        control.setBeatClassification(study.beatClassification);
        control.setSignalStart(context.signalStart());
        control.setSelectionMode(1);
        control.setUnitLabels(platform::tr("seg."), platform::tr("mV."), platform::tr("mm."));
    }
    ~StripPictures() { display_.control().detach(); }

    // A page of the given span centred on the beat, the beat selected.
    void page(const std::string& name, int beatId, double viewTime) {
        components::LinearEcgControl& control = display_.control();
        beats::TBeat beat;
        if (!context_.study().beatList->getBeat(beatId, beat)) return;
        control.setViewTime(viewTime);
        control.setStartTime(beat.time - control.state().visibleTime / 2);
        control.setSelectedBeatId(beatId);
        context_.save(display_, name);
    }

    // The caliper stretched 0.3 s along channel 0 after a beat's QRS.
    void caliper(const std::string& name, int beatId) {
        components::LinearEcgControl& control = display_.control();
        beats::TBeat beat;
        if (!context_.study().beatList->getBeat(beatId, beat)) return;
        control.setViewTime(2);
        control.setStartTime(beat.time - 0.5);
        components::LinearEcgGeometry geometry(control.state(), control.state().width, control.state().height);
        signal::TSignal* signal = context_.study().signal;
        const auto pointAt = [&](double t) {
            const int sample = signal->secondsToSamples(t);
            return std::make_pair(geometry.timeToX(t), geometry.y(0, geometry.smoothedSample(0, sample)));
        };
        // From the end of the QRS to the T wave: both ends on the strip whatever the QRS height.
        const double fiducial = beat.getMeasure(0, beats::TBeat::Fiducial);
        const auto [x1, y1] = pointAt(fiducial + 0.1);
        control.mouseMove(false, x1, y1);
        const auto [x2, y2] = pointAt(fiducial + 0.4);
        control.mouseMove(true, x2, y2);
        context_.save(display_, name);
        control.mouseMove(false, 0, 0);
    }

private:
    SnapshotContext& context_;
    components::TLinearEcgDisplay display_;
};

// Pages of the compressed ECG display, 1600 x 900 with its scroll bar, as the compressed-ECG view
// shows them.
class CompressedPictures {
public:
    explicit CompressedPictures(SnapshotContext& context) : context_(context) {
        study::TZazudiStudy& study = context.study();
        display_.resize(1600, 900);
        display_.show();
        components::CompressedEcgControl& control = display_.control();
        control.setSignal(study.signal);
        control.setBeatList(study.beatList);
        control.setBeatClassification(study.beatClassification);
        control.setSelectionMode(1);
        control.setSignalStart(context.signalStart());
        if (const database::EcgColorData* group = selectedColours(context)) control.setColorGroup(*group);
    }
    ~CompressedPictures() { display_.control().detach(); }

    // lines x length seconds, the page starting on the line before the beat's, the beat selected.
    void page(const std::string& name, int beatId, int lines, double length) {
        components::CompressedEcgControl& control = display_.control();
        beats::TBeat beat;
        if (!context_.study().beatList->getBeat(beatId, beat)) return;
        control.setLineCount(lines);
        control.setLineLength(length);
        control.setStartTime(std::max(0.0, beat.time - length));
        control.setSelectedBeatId(beatId);
        context_.save(display_, name);
    }

private:
    SnapshotContext& context_;
    components::TCompressedEcgDisplay display_;
};

} // namespace

void renderEcgStrips(SnapshotContext& context) {
    const PictureBeats beats = pictureBeats(context.study());
    StripPictures strip(context);
    strip.page("linear-ecg-page", beats.normalOrMiddle(), 10);
    if (beats.ventricular >= 0) strip.page("linear-ecg-ventricular", beats.ventricular, 10);
    strip.page("linear-ecg-detail", beats.normalOrMiddle(), 3);
    strip.caliper("linear-ecg-caliper", beats.normalOrMiddle());
}

void renderCompressedEcg(SnapshotContext& context) {
    const PictureBeats beats = pictureBeats(context.study());
    CompressedPictures compressed(context);
    compressed.page("compressed-ecg-page", beats.ventricular >= 0 ? beats.ventricular : beats.middle, 10, 30);
    compressed.page("compressed-ecg-short-lines", beats.normalOrMiddle(), 6, 10);
}

// The beat-class grid of every class and, beside it in the classification view, the beat grid of
// the class it selects, 900 x 440 each with their scroll bars.
void renderBeatGrids(SnapshotContext& context) {
    study::TZazudiStudy& study = context.study();
    components::TBeatClassDisplay classes;
    components::TBeatSelectionDisplay beats;
    for (components::CellGridWidget* display : {static_cast<components::CellGridWidget*>(&classes),
                                                static_cast<components::CellGridWidget*>(&beats)}) {
        display->resize(900, 440);
        display->show();
    }
    if (const database::EcgColorData* group = selectedColours(context)) {
        classes.control().setColorGroup(*group);
        beats.control().setColorGroup(*group);
    }
    classes.control().setBeatClassification(study.beatClassification);
    beats.control().setBeatClassification(study.beatClassification);
    struct Detach {
        components::TBeatClassDisplay& classes;
        components::TBeatSelectionDisplay& beats;
        ~Detach() {
            classes.control().setBeatClassification(nullptr);
            beats.control().setBeatClassification(nullptr);
        }
    } detach{classes, beats};
    context.save(classes, "beat-class-grid");
    beats.control().setSelectedClassId(classes.control().selectedClassId());
    context.save(beats, "beat-selection-grid");
}

// The RR-interval distribution: 0 to 2 s in bins of 0.01 s, in the trend view's colour.
void renderRrHistogram(SnapshotContext& context) {
    const DayRrIntervals values(context.study());
    components::THistogramGraphic chart;
    components::HistogramControl& control = chart.control();
    control.setMinValue(0.0);
    control.setMaxValue(2.0);
    control.setBinSize(0.01);
    control.setValues(&values);
    control.setTitle("RR");
    control.setColor(0x808000);
    context.save(chart.renderImage(QSize(600, 200)), "histogram-rr");
}

// Per-beat trends over the day as the graphics view stacks them, 1200 x 260: the RR intervals and
// the heart rate over the whole day with the cursor on a sample, and the RR intervals of the last
// hour as bars.
void renderBeatTrends(SnapshotContext& context) {
    const DayBeatTrend rr(context.study(), context.signalStart(), beats::TBeat::RR);
    const DayBeatTrend heartRate(context.study(), context.signalStart(), beats::TBeat::HeartRate);
    components::TTrendGraphic chart;
    chart.resize(1200, 260);
    components::TrendControl& control = chart.control();
    control.setValueLimits(0.0, 2.0);
    control.setScaleInterval(30.0 / 1440.0, 0.1);
    control.setNumberFormat("0.00");
    control.setColor(0x808000);
    control.setTitle(platform::tr("Intervalo RR por latido (s)"));
    control.setValues(&rr);
    control.setSelectedTime(control.startTime() + 0.5);
    context.save(chart.renderImage(QSize(1200, 260)), "trend-rr-day");
    control.setTimeLimits(control.endTime() - 1.0 / 24.0, control.endTime());
    control.setStyle(components::TTrendGraphic::gsBar);
    control.setSelectedTime(control.endTime() - 1.0 / 48.0);
    context.save(chart.renderImage(QSize(1200, 260)), "trend-rr-last-hour-bars");
    control.setValues(nullptr);

    components::TTrendGraphic rate;
    rate.resize(1200, 260);
    components::TrendControl& rateControl = rate.control();
    rateControl.setValueLimits(0.0, 200.0);
    rateControl.setNumberFormat("0");
    rateControl.setColor(0x0000C0);
    rateControl.setTitle(platform::tr("Frecuencia cardíaca por latido (lpm)"));
    rateControl.setValues(&heartRate);
    context.save(rate.renderImage(QSize(1200, 260)), "trend-heart-rate-day");
    rateControl.setValues(nullptr);
}

// The Lorenz plot as the HRV view sets it (0 to 2 s on both axes, marks every 0.5 s, grey points)
// and the hourly power spectra of the HRV analysis as its 3-D plot.
void renderHrvPlots(SnapshotContext& context) {
    const DayLorenzPoints points(context.study());
    components::TPlotGraphic lorenz;
    components::PlotControl& plot = lorenz.control();
    plot.setXValueLimits(0.0, 2.0);
    plot.setYValueLimits(0.0, 2.0);
    plot.setScaleInterval(0.5, 0.5);
    plot.setColor(0x808080);
    plot.setTitle("RR(n) - RR(n+1)");
    plot.setValues(&points);
    context.save(lorenz.renderImage(QSize(400, 400)), "plot-lorenz");
    plot.setValues(nullptr);

    const std::unique_ptr<workflow::StudyAnalyses> analyses = context.computedAnalyses();
    const double start = context.signalStart();
    const DayHourlyPowerDensity spectra(context.study(), start - std::floor(start));
    components::TPlot3DGraphic chart;
    components::Plot3DControl& control = chart.control();
    control.setXValueLimits(0.0, 0.5);
    control.setYValueLimits(spectra.y(0), spectra.y(std::max(spectra.yCount(), 1)));
    control.setZValueLimits(0.0, 0.005);
    control.setScaleInterval(0.05, 1.0 / 24, 0.001);
    control.setNumberFormat("0.00", "hh:mm", "0.000");
    control.setInteraction(components::TPlot3DGraphic::giZoom);
    control.setColor(0);
    control.setTitle(platform::tr("Espectro de potencia - 24 horas"));
    control.setValues(&spectra);
    context.save(chart.renderImage(QSize(800, 500)), "plot3d-hourly-spectra");
    control.setStyle(components::TPlot3DGraphic::gsBar);
    context.save(chart.renderImage(QSize(800, 500)), "plot3d-hourly-spectra-bars");
    control.setValues(nullptr);
}

} // namespace zazudi::tools
