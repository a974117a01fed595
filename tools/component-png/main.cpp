// component-png OUTDIR [INPUT]: takes a recording through the workstation's road to a processed
// study and renders its display components offscreen to PNG files in OUTDIR, so that anyone can
// look at them. INPUT is a memory-card folder or a recording file (".ecg"); without it the day of
// ZAZUDI_DAY_CARD, else the shared records joined into one day's card. A development tool.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "DayBeatTrend.h"
#include "DayHourlySpectra.h"
#include "DayLorenzPoints.h"
#include "DayRrIntervals.h"
#include "ProcessedDay.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "components/LinearEcgGeometry.h"
#include "components/LocaleFormats.h"
#include "components/TBeatClassDisplay.h"
#include "components/TBeatSelectionDisplay.h"
#include "components/TCompressedEcgDisplay.h"
#include "components/THistogramGraphic.h"
#include "components/TLinearEcgDisplay.h"
#include "components/TPlot3DGraphic.h"
#include "components/TPlotGraphic.h"
#include "components/TTrendGraphic.h"
#include "database/TZazudiDatabase.h"
#include "platform/FormatSettings.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "signal/TPacemakerFinder.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"

namespace {

namespace fs = std::filesystem;
using namespace zazudi;

// The id of the first valid beat at or after the time whose class label begins with the type, or -1.
int findBeatOfType(study::TZazudiStudy& study, double from, char type) {
    // Walks the beat list forward from the time, the same record being refilled at each step, and
    // stops at the first match.
    beats::TBeat beat;
    bool found = study.beatList->findBeatAfter(from, beat);
    for (; found; found = study.beatList->getNextBeat(beat.id, beat)) {
        // An invalid beat gets no class lookup, and a beat whose class is not found is passed over
        // as well.
        beats::TBeatClass* beatClass = beat.valid ? study.beatClassification->getClass(beat.classId) : nullptr;
        // Compares the first character alone, so 'V' would match a label "V" as well as "V2".
        if (beatClass && !beatClass->getLabel().empty() && beatClass->getLabel()[0] == type) return beat.id;
    }
    return -1;
}

// Pictures of the linear ECG strip, drawn by one display that stays set up between them. The
// pictures share the control's state, so page() and caliper() set the span and start time they
// need before they save.
class StripPictures {
public:
    // The study and its signal, beats and classification are handed over as they are, so the
    // processed day must outlive this object.
    StripPictures(tools::ProcessedStudy& day, const fs::path& folder) : day_(day), folder_(folder) {
        study::TZazudiStudy& study = day.study();
        display_.resize(1600, 600);
        display_.show();
        components::LinearEcgControl& control = display_.control();
        if (const database::EcgColorData* group = day.database().getColorGroup("default")) control.setColorGroup(*group);
        control.setSignal(study.signal);
        control.setBeatList(study.beatList);
        control.setBeatClassification(study.beatClassification);
        control.setSignalStart(day.signalStart());
        control.setSelectionMode(1);
        control.setUnitLabels(platform::tr("seg."), platform::tr("mV."), platform::tr("mm."));
    }
    // The control lets go of the study's objects here, before the display member itself is
    // destroyed.
    ~StripPictures() { display_.control().detach(); }

    // A page of the given span centred on the beat, the beat selected.
    void page(const std::string& name, int beatId, double viewTime) {
        // Writes no file when the list has no beat of this id.
        components::LinearEcgControl& control = display_.control();
        beats::TBeat beat;
        if (!day_.study().beatList->getBeat(beatId, beat)) return;
        control.setViewTime(viewTime);
        // Needs the view time set first, because the visible time is read back from the control.
        // With 10 s visible, a beat at 3600 s gives a page from 3595 s.
        control.setStartTime(beat.time - control.state().visibleTime / 2);
        control.setSelectedBeatId(beatId);
        save(name);
    }

    // The caliper stretched 0.3 s along channel 0 after a beat's QRS.
    void caliper(const std::string& name, int beatId) {
        // Drives the control with the mouse moves a user would make: one without the drag flag to
        // the first point, one with it to the second. Like page(), it writes nothing for an
        // unknown beat id.
        components::LinearEcgControl& control = display_.control();
        beats::TBeat beat;
        if (!day_.study().beatList->getBeat(beatId, beat)) return;
        control.setViewTime(2);
        control.setStartTime(beat.time - 0.5);
        // Built after the view and start time are set, since it takes its scales from the
        // control's state at this moment; an earlier geometry would put the points elsewhere on
        // the strip.
        components::LinearEcgGeometry geometry(control.state(), control.state().width, control.state().height);
        signal::TSignal* signal = day_.study().signal;
        // Turns a time into the pixel on channel 0's drawn curve: x from the time, y from the
        // smoothed sample at that time, so that both caliper ends sit on the line.
        const auto pointAt = [&](double t) {
            const int sample = signal->secondsToSamples(t);
            return std::make_pair(geometry.timeToX(t), geometry.y(0, geometry.smoothedSample(0, sample)));
        };
        // From the end of the QRS to the T wave: both ends on the strip whatever the QRS height.
        const double fiducial = beat.getMeasure(0, beats::TBeat::Fiducial);
        // The ends lie 0.1 s and 0.4 s after the fiducial point, which makes the 0.3 s. With the
        // page starting 0.5 s before the beat and 2 s long, both fall well inside it when the
        // fiducial is near the beat's time.
        const auto [x1, y1] = pointAt(fiducial + 0.1);
        control.mouseMove(false, x1, y1);
        const auto [x2, y2] = pointAt(fiducial + 0.4);
        control.mouseMove(true, x2, y2);
        save(name);
        // A last move without the drag flag ends the drag once the picture is saved.
        control.mouseMove(false, 0, 0);
    }

private:
    void save(const std::string& name) {
        const fs::path file = folder_ / (name + ".png");
        // Grabs the widget as it stands, so the control must be fully set before the call. A
        // picture that cannot be written ends the run by exception.
        if (!display_.grab().save(QString::fromStdString(file.string())))
            throw platform::ZazudiError("error creating file", file.string());
        // The path goes to standard output, one a line, after the file is written; errors go to
        // standard error in main.
        std::printf("%s\n", file.c_str());
    }

    tools::ProcessedStudy& day_;
    fs::path folder_;
    components::TLinearEcgDisplay display_;
};

// Pages of the compressed ECG display, 1600 x 900 with its scroll bar, as the compressed-ECG view
// shows them.
class CompressedPictures {
public:
    // Sets up the display once; line count, line length and start time are left to page().
    CompressedPictures(tools::ProcessedStudy& day, const fs::path& folder) : day_(day), folder_(folder) {
        study::TZazudiStudy& study = day.study();
        display_.resize(1600, 900);
        display_.show();
        components::CompressedEcgControl& control = display_.control();
        control.setSignal(study.signal);
        control.setBeatList(study.beatList);
        control.setBeatClassification(study.beatClassification);
        control.setSelectionMode(1);
        control.setSignalStart(day.signalStart());
        if (const database::EcgColorData* group = day.database().getColorGroup("default")) control.setColorGroup(*group);
    }
    // As with the strip, the control releases the study's objects before its display is destroyed.
    ~CompressedPictures() { display_.control().detach(); }

    // lines x length seconds, the page starting on the line before the beat's, the beat selected.
    void page(const std::string& name, int beatId, int lines, double length) {
        // An unknown beat id leaves the picture out without an error.
        components::CompressedEcgControl& control = display_.control();
        beats::TBeat beat;
        if (!day_.study().beatList->getBeat(beatId, beat)) return;
        control.setLineCount(lines);
        control.setLineLength(length);
        // One line length back puts the beat on the second line: 3600 s with 30 s lines starts at
        // 3570 s. A beat at 12 s would give -18 s, so the start is held at 0.
        control.setStartTime(std::max(0.0, beat.time - length));
        control.setSelectedBeatId(beatId);
        const fs::path file = folder_ / (name + ".png");
        if (!display_.grab().save(QString::fromStdString(file.string())))
            throw platform::ZazudiError("error creating file", file.string());
        std::printf("%s\n", file.c_str());
    }

private:
    tools::ProcessedStudy& day_;
    fs::path folder_;
    components::TCompressedEcgDisplay display_;
};

// The beat-class grid of every class and, beside it in the classification view, the beat grid of
// the largest class, 900 x 440 each with their scroll bars.
class GridPictures {
public:
    GridPictures(tools::ProcessedStudy& day, const fs::path& folder) : folder_(folder) {
        study::TZazudiStudy& study = day.study();
        // The two displays are different classes; the casts give the list the one element type it
        // needs to size and show both in a loop.
        for (components::CellGridWidget* display : {static_cast<components::CellGridWidget*>(&classes_),
                                                    static_cast<components::CellGridWidget*>(&beats_)}) {
            display->resize(900, 440);
            display->show();
        }
        if (const database::EcgColorData* group = day.database().getColorGroup("default")) {
            classes_.control().setColorGroup(*group);
            beats_.control().setColorGroup(*group);
        }
        classes_.control().setBeatClassification(study.beatClassification);
        beats_.control().setBeatClassification(study.beatClassification);
    }
    // Both grids drop the classification while they still exist, because it belongs to the study
    // and not to them.
    ~GridPictures() {
        classes_.control().setBeatClassification(nullptr);
        beats_.control().setBeatClassification(nullptr);
    }

    // The class grid comes first, since its selected class decides which beats the second grid
    // shows. No class is chosen here: the selection is whatever the control holds after it was
    // given the classification.
    void render() {
        save(classes_, "beat-class-grid");
        beats_.control().setSelectedClassId(classes_.control().selectedClassId());
        save(beats_, "beat-selection-grid");
    }

private:
    void save(QWidget& display, const std::string& name) {
        const fs::path file = folder_ / (name + ".png");
        if (!display.grab().save(QString::fromStdString(file.string())))
            throw platform::ZazudiError("error creating file", file.string());
        std::printf("%s\n", file.c_str());
    }

    fs::path folder_;
    components::TBeatClassDisplay classes_;
    components::TBeatSelectionDisplay beats_;
};

// The RR-interval distribution: 0 to 2 s in bins of 0.01 s, in the trend view's colour.
void histogramPicture(study::TZazudiStudy& study, const fs::path& folder) {
    // Declared before the chart, which gets its address: locals are destroyed in reverse order, so
    // the values outlive the chart.
    const tools::DayRrIntervals values(study);
    components::THistogramGraphic chart;
    components::HistogramControl& control = chart.control();
    control.setMinValue(0.0);
    control.setMaxValue(2.0);
    // 2 s in steps of 0.01 s makes 200 bins.
    control.setBinSize(0.01);
    control.setValues(&values);
    control.setTitle("RR");
    control.setColor(0x808000);
    const fs::path file = folder / "histogram-rr.png";
    if (!chart.renderImage(QSize(600, 200)).save(QString::fromStdString(file.string())))
        throw platform::ZazudiError("error creating file", file.string());
    std::printf("%s\n", file.c_str());
}

// Per-beat trends over the day as the graphics view stacks them, 1200 x 260: the RR intervals and
// the heart rate over the whole day with the cursor on a sample, and the RR intervals of the last
// hour as bars.
void trendPictures(tools::ProcessedStudy& day, const fs::path& folder) {
    // Both trends are read from the study and stay alive until the charts below are gone, as they
    // are declared first.
    const tools::DayBeatTrend rr(day.study(), day.signalStart(), beats::TBeat::RR);
    const tools::DayBeatTrend heartRate(day.study(), day.signalStart(), beats::TBeat::HeartRate);
    const auto save = [&](components::TTrendGraphic& chart, const std::string& name) {
        const fs::path file = folder / (name + ".png");
        if (!chart.renderImage(QSize(1200, 260)).save(QString::fromStdString(file.string())))
            throw platform::ZazudiError("error creating file", file.string());
        std::printf("%s\n", file.c_str());
    };
    components::TTrendGraphic chart;
    chart.resize(1200, 260);
    components::TrendControl& control = chart.control();
    control.setValueLimits(0.0, 2.0);
    // Times on this axis are in days: 30.0 / 1440.0 is half an hour. The second number is the step
    // of the value axis, 0.1 s.
    control.setScaleInterval(30.0 / 1440.0, 0.1);
    control.setNumberFormat("0.00");
    control.setColor(0x808000);
    control.setTitle(platform::tr("Intervalo RR por latido (s)"));
    control.setValues(&rr);
    // Half a day, so the cursor stands 12 hours after the start of the trend.
    control.setSelectedTime(control.startTime() + 0.5);
    save(chart, "trend-rr-day");
    // 1.0 / 24.0 of a day is one hour. The same chart is used again, so its colour, title, value
    // limits and source carry over from the day picture.
    control.setTimeLimits(control.endTime() - 1.0 / 24.0, control.endTime());
    control.setStyle(components::TTrendGraphic::gsBar);
    // Half an hour before the end, the middle of the hour shown.
    control.setSelectedTime(control.endTime() - 1.0 / 48.0);
    save(chart, "trend-rr-last-hour-bars");

    // A second chart, so that none of the RR settings carry over; it sets no scale interval or
    // cursor of its own.
    components::TTrendGraphic rate;
    rate.resize(1200, 260);
    components::TrendControl& rateControl = rate.control();
    rateControl.setValueLimits(0.0, 200.0);
    rateControl.setNumberFormat("0");
    rateControl.setColor(0x0000C0);
    rateControl.setTitle(platform::tr("Frecuencia cardíaca por latido (lpm)"));
    rateControl.setValues(&heartRate);
    save(rate, "trend-heart-rate-day");
    // Both controls let go of the trends before the function returns. When a save throws, these
    // lines are skipped, and the charts are still destroyed before the trends they point to.
    control.setValues(nullptr);
    rateControl.setValues(nullptr);
}

// Shared by the pictures rendered straight to an image: writes the file, then prints its path, or
// throws when it cannot be written.
void saveImage(const QImage& image, const fs::path& file) {
    if (!image.save(QString::fromStdString(file.string())))
        throw platform::ZazudiError("error creating file", file.string());
    std::printf("%s\n", file.c_str());
}

// The Lorenz plot of successive RR intervals, as the HRV view sets it: 0 to 2 s on both axes,
// marks every 0.5 s, grey points.
void lorenzPicture(study::TZazudiStudy& study, const fs::path& folder) {
    // Outlives the chart that points to it, being declared first.
    const tools::DayLorenzPoints points(study);
    components::TPlotGraphic chart;
    components::PlotControl& control = chart.control();
    control.setXValueLimits(0.0, 2.0);
    control.setYValueLimits(0.0, 2.0);
    control.setScaleInterval(0.5, 0.5);
    control.setColor(0x808080);
    control.setTitle("RR(n) - RR(n+1)");
    control.setValues(&points);
    saveImage(chart.renderImage(QSize(400, 400)), folder / "plot-lorenz.png");
}

// The hourly power spectra of the HRV analysis, as the HRV view sets its 3-D plot.
void spectraPicture(tools::ProcessedStudy& day, const fs::path& folder) {
    const double start = day.signalStart();
    // Takes the whole days off the start and passes the time of day: a start of 45000.75 gives
    // 0.75, which is 18:00.
    const tools::DayHourlySpectra spectra(day.study(), start - std::floor(start));
    components::TPlot3DGraphic chart;
    components::Plot3DControl& control = chart.control();
    control.setXValueLimits(0.0, 0.5);
    // y(yCount()) is one step past the last row, so 24 rows run from y(0) to y(24) and the last
    // has its full depth. With no rows the upper limit is y(1), which keeps the two limits from
    // being the same call.
    control.setYValueLimits(spectra.y(0), spectra.y(std::max(spectra.yCount(), 1)));
    control.setZValueLimits(0.0, 0.005);
    // The middle step is on the time axis in days, so 1.0 / 24 marks the hours, written as
    // "hh:mm".
    control.setScaleInterval(0.05, 1.0 / 24, 0.001);
    control.setNumberFormat("0.00", "hh:mm", "0.000");
    control.setInteraction(components::TPlot3DGraphic::giZoom);
    control.setColor(0);
    control.setTitle(platform::tr("Espectro de potencia - 24 horas"));
    control.setValues(&spectra);
    saveImage(chart.renderImage(QSize(800, 500)), folder / "plot3d-hourly-spectra.png");
    // Changes the style alone and renders again, so both pictures show the same spectra within the
    // same limits.
    control.setStyle(components::TPlot3DGraphic::gsBar);
    saveImage(chart.renderImage(QSize(800, 500)), folder / "plot3d-hourly-spectra-bars.png");
}

// Makes the whole set in one pass: finds or joins the input, processes it, picks the beats to
// show, then draws strips, compressed pages, grids and charts. The first failure throws, and files
// written before it stay in the folder.
void render(const fs::path& folder, const fs::path& input) {
    fs::create_directories(folder);
    // Declared before the day, so the scratch folder object is still there while the processed
    // study is in use and when it is destroyed.
    tools::ScratchFolder work;
    // An empty path means that no input was named; the day's card is then made available through
    // the scratch folder.
    tools::ProcessedStudy day(input.empty() ? tools::dayCard(work.path()) : input);
    study::TZazudiStudy& study = day.study();
    StripPictures strip(day, folder);
    // Half the count serves as a beat id when no beat of the wanted type is found. If the list has
    // no beat of that id, the pages that use it are left out.
    const int count = study.beatList->getCount();
    // The search begins an hour (3600 s) into the recording, so a shorter one yields -1 for both
    // types and the fallbacks apply.
    const int normal = findBeatOfType(study, 3600, 'N');
    const int ventricular = findBeatOfType(study, 3600, 'V');
    strip.page("linear-ecg-page", normal >= 0 ? normal : count / 2, 10);
    // The strip of a ventricular beat is dropped when there is none, whereas the compressed page
    // below falls back to the middle beat.
    if (ventricular >= 0) strip.page("linear-ecg-ventricular", ventricular, 10);
    strip.page("linear-ecg-detail", normal >= 0 ? normal : count / 2, 3);
    strip.caliper("linear-ecg-caliper", normal >= 0 ? normal : count / 2);
    CompressedPictures compressed(day, folder);
    // 10 lines of 30 s show five minutes; the page after it, 6 lines of 10 s, shows one.
    compressed.page("compressed-ecg-page", ventricular >= 0 ? ventricular : count / 2, 10, 30);
    compressed.page("compressed-ecg-short-lines", normal >= 0 ? normal : count / 2, 6, 10);
    // A temporary: it draws both grids and is destroyed at the end of this statement, which
    // releases the classification before the charts are made.
    GridPictures(day, folder).render();

    histogramPicture(study, folder);
    trendPictures(day, folder);
    lorenzPicture(study, folder);
    spectraPicture(day, folder);
}

} // namespace

// Returns 0 when the pictures are made, 1 when an exception ended the run and 2 for a wrong number
// of arguments.
int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: component-png OUTDIR [INPUT]\n"
                             "  OUTDIR  the folder that receives the PNG files\n"
                             "  INPUT   a memory-card folder or a recording file (.ecg); by default the day of\n"
                             "          ZAZUDI_DAY_CARD, else the shared records joined into one card\n");
        return 2;
    }
    // Must come before QApplication, which picks its platform plugin when constructed. A value the
    // user has set is kept; an unset or empty one becomes "offscreen", so no screen is needed.
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); !platform || !*platform)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    // Set before rendering, so that numbers and times in the pictures follow the default locale.
    platform::setFormatSettings(components::formatSettingsOf(QLocale()));
    try {
        // Runs inside the try block while the application lives outside it, so the widgets are
        // gone before QApplication is destroyed, even after an exception.
        render(argv[1], argc == 3 ? fs::path(argv[2]) : fs::path());
        return 0;
    } catch (const platform::ZazudiError& error) {
        // Caught ahead of the general handler because this type carries a detail, such as the path
        // of the file that could not be written; it follows in brackets when there is one.
        std::fprintf(stderr, "component-png: %s", error.what());
        if (!error.detail().empty()) std::fprintf(stderr, " (%s)", error.detail().c_str());
        std::fprintf(stderr, "\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "component-png: %s\n", error.what());
    }
    return 1;
}
