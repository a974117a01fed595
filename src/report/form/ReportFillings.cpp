/*
 * Fills the report's charts from the analysis results of a study, driven by one table row per
 * chart. A filling looks up its result by analysis name and key, sets the view's axes from the row
 * or from the data, and hands over the values last. When a result is lacking, the axes are still
 * set but no values are passed. Times on the axes are in days, counted on from the recording's
 * start.
 */
#include "report/form/ReportFillings.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "analysis/ChannelSeries.h"
#include "components/DensityScale.h"
#include "analysis/TTrend.h"
#include "analysis/TValueArray.h"
#include "analysis/TZazudiAnalysis.h"
#include "beats/TBeatList.h"
#include "report/graphics/TfrxHistogramView.h"
#include "report/graphics/TfrxPlot3DView.h"
#include "report/graphics/TfrxPlotView.h"
#include "report/graphics/TfrxTrendView.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"

namespace zazudi::report::form {

namespace {

// How long the recording runs, in seconds: the signal's length, else the last beat's time; without
// either, unbounded.
double recordedSeconds(const study::TZazudiStudy& study) {
    if (study.signal != nullptr) return study.signal->getDuration();
    if (study.beatList != nullptr) return study.beatList->getLastBeatTime();
    return std::numeric_limits<double>::infinity();
}

// Both steps are in days, the unit of the time axes: 30 of a day's 1440 minutes are about 0.0208.
constexpr double kHalfHour = 30.0 / 1440.0;
constexpr double kHour = 1.0 / 24.0;
// Values of one hourly spectrum.
constexpr int kSpectrumBins = 256;

// Entries are matched to the fields of TrendRow by position alone, so a new field must be added at
// the same place in each row. The PVC row, for example, asks for style 1 and an axis from 0 to 25
// in steps of 5, and its null format leaves the view's own. An empty style is not the same as 0:
// it skips setStyle altogether.
constexpr TrendRow kTrendRows[] = {
    {"BPMTrendGraphic", "HEART_RATE", "BPM_TREND", false, std::nullopt, 0, 200, 10, "0"},
    {"RRAvgTrendGraphic", "HEART_RATE", "RR_AVG_TREND", false, std::nullopt, 0, 2.0, 0.1, nullptr},
    {"PVCTrendGraphic", "PVC", "EVENTS_PER_MINUTE", false, 1, 0, 25, 5, nullptr},
    {"PSVCTrendGraphic", "PSVC", "EVENTS_PER_MINUTE", false, 1, 0, 25, 5, nullptr},
    {"STTrendGraphic", "ST", "STLEVEL_PER_MINUTE", true, 1, -2.5, 2.5, 0.1, nullptr},
    {"SDNN24Trend", "HRV", "SDNN_PER_HOUR", false, 1, 0, 300, 50, "###0"},
    {"RMSSD24Trend", "HRV", "RMSSD_PER_HOUR", false, 1, 0, 300, 50, "###0"},
    {"PNN5024Trend", "HRV", "PNN50_PER_HOUR", false, 1, 0, 100, 10, "###0"},
    {"AVGNN5Trend", "HRV", "AVGNN5_TREND", false, 0, 0, 2000, 100, "###0"},
    {"SDNN5Trend", "HRV", "SDNN5_TREND", false, 0, 0, 300, 50, "###0"},
    {"VLFPowerTrend", "HRV", "VLF_POWER_5MIN_TREND", false, 1, 0, 2000, 100, "0"},
    {"LFPowerTrend", "HRV", "LF_POWER_5MIN_TREND", false, 1, 0, 2000, 100, "0"},
    {"HFPowerTrend", "HRV", "HF_POWER_5MIN_TREND", false, 1, 0, 2000, 100, "0"},
    {"QTTrendGraphic", "QT", "QT_TREND", true, 0, 0, 0.8, 0.1, nullptr},
    {"QTcTrendGraphic", "QT", "QTC_TREND", true, 0, 0, 0.8, 0.1, nullptr},
    {"PRTrendGraphic", "PR", "PR_TREND_PER_MINUTE", true, 0, 0, 0.3, 0.1, "0.00"},
};

// Range and bin width together give the number of bins: the RR row has 2.0 / 0.01 = 200, the PR
// row 0.3 / 0.01 = 30. An empty scale step, as in the RR row, leaves the interval of the view
// untouched.
constexpr HistogramRow kHistogramRows[] = {
    {"RRHistogramGraphic", "HEART_RATE", "RR_TREND", false, 0, 2.0, 0.01, std::nullopt, nullptr, false},
    // Bins three times the scale step wide. An ST level has no natural bounds: a deep depression
    // must show where it lies, not vanish past a fixed edge.
    {"STHistogramGraphic", "ST", "STLEVEL_TREND", true, -2.5, 2.5, 0.3, 0.1, nullptr, true},
    {"NNHist", "HRV", "NN_TREND", false, 0, 2.0, 0.01, 0.1, "0.0", false},
    {"NNDiffHist", "HRV", "NN_DIFF_TREND", false, -0.25, 0.25, 0.01, 0.05, "0.00", false},
    {"PRHistogramGraphic", "PR", "PR_TREND", true, 0, 0.3, 0.01, 0.1, "0.0", false},
};

// For the spectrum rows the y range, y step and y format hold only until a spectrum is found;
// fillPlot then replaces them with a scale fitted to the values. The x settings stay as given
// here.
constexpr PlotRow kPlotRows[] = {
    {"LorenzPlot", "HRV", "NN_TREND", false, PlotPoints::lorenz, 0, 0, 2.0, 0, 2.0, 0.5, 0.5, "0.0", "0.0"},
    {"PSDPlot", "HRV", "PSD", false, PlotPoints::spectrum, 1, 0, 0.5, 0, 0.001, 0.05, 0.0001, "0.00", "0.0000"},
    {"PSDAwakePlot", "HRV", "PSD_AWAKE", false, PlotPoints::spectrum, 1, 0, 0.5, 0, 0.001, 0.05, 0.0001, "0.00",
     "0.0000"},
    {"PSDAsleepPlot", "HRV", "PSD_ASLEEP", false, PlotPoints::spectrum, 1, 0, 0.5, 0, 0.001, 0.05, 0.0001, "0.00",
     "0.0000"},
    {"QTvsRRPlotGraphic", "QT", "QT_TREND", true, PlotPoints::versusRR, 0, 0, 2.0, 0, 2.0, 0.1, 0.1, "0.0", "0.0"},
    {"QTcvsRRPlotGraphic", "QT", "QTC_TREND", true, PlotPoints::versusRR, 0, 0, 2.0, 0, 2.0, 0.1, 0.1, "0.0",
     "0.0"},
};

} // namespace

// An analysis the study lacks and a key the analysis lacks end the same way: null, told once. The
// callback may be empty, so it is tested before the call. The pointer returned is the one held in
// the analysis's results, not a copy.
const analysis::TResult* findStudyResult(const study::TZazudiStudy& study, std::string_view analysisName,
                                         std::string_view key, const MissingResult& missing) {
    const analysis::TZazudiAnalysis* analysis = study.getAnalysis(analysisName);
    const analysis::TResult* result = nullptr;
    if (analysis) {
        const auto found = analysis->results.find(std::string(key));
        if (found != analysis->results.end()) result = found->second;
    }
    if (!result && missing) missing(analysisName, key);
    return result;
}

const analysis::TTrend* findStudySeries(const study::TZazudiStudy& study, std::string_view analysisName,
                                        std::string_view key, int channel, const MissingResult& missing) {
    const analysis::TResult* result = findStudyResult(study, analysisName, key, missing);
    // The lookup has already told the caller about a lacking result; returning here keeps it from
    // being told twice.
    if (!result) return nullptr;
    const analysis::TTrend* series =
        channel >= 0 ? analysis::channelSeries(result, channel) : dynamic_cast<const analysis::TTrend*>(result);
    // Reached when the result exists but yields no series, because it has another type or no
    // series for the channel. That counts as missing too.
    if (!series && missing) missing(analysisName, key);
    return series;
}

// The spans point into constant tables of static storage, so they stay valid for the whole run.
std::span<const TrendRow> trendRows() { return kTrendRows; }
std::span<const HistogramRow> histogramRows() { return kHistogramRows; }
std::span<const PlotRow> plotRows() { return kPlotRows; }

// The series is looked up first, but the axes are set whether or not it was found, so a chart
// without data still shows the time range and scale of its row.
void fillTrend(graphics::TfrxTrendView& view, const TrendRow& row, int channel, const FillContext& context) {
    const analysis::TTrend* series =
        findStudySeries(context.study, row.analysis, row.key, row.perChannel ? channel : -1, context.missing);
    if (row.style) view.setStyle(*row.style);
    const int hours = context.study.getHourCount();
    // Dividing by 24.0 keeps the fraction of a day: 23 hours give 0.958, where an integer division
    // would give 0. With 24 hours the axis ends exactly one day after the start.
    view.chartState().setTimeLimits(context.recordingStart, context.recordingStart + hours / 24.0);
    view.chartState().setValueLimits(row.minimum, row.maximum);
    view.chartState().setScaleInterval(kHalfHour, row.valueStep);
    if (row.numberFormat) view.chartState().setNumberFormat(row.numberFormat);
    // The recording's length goes along in seconds, while the start is in days.
    if (series) view.setValues(context.recordingStart, *series, recordedSeconds(context.study));
}

void fillHistogram(graphics::TfrxHistogramView& view, const HistogramRow& row, int channel,
                   const FillContext& context) {
    // The row, not the caller, decides whether the channel counts: -1 asks for the whole result as
    // one series.
    const analysis::TTrend* series =
        findStudySeries(context.study, row.analysis, row.key, row.perChannel ? channel : -1, context.missing);
    // The minimum first: from the view's range 0..1 every minimum here is accepted, then the maximum.
    view.setMinValue(row.minimum);
    view.setMaxValue(row.maximum);
    view.setBinSize(row.binSize);
    if (row.scaleStep) view.setScaleInterval(*row.scaleStep);
    if (row.numberFormat) view.setNumberFormat(row.numberFormat);
    // Of the rows above, the ST histogram alone turns this on. It is set before the values are
    // handed over, as the range depends on them.
    view.setTakesInValues(row.takesInValues);
    if (series) view.setValues(*series);
}

// Sets the axes from the row, then collects the points as two arrays of equal length in the way
// the row's kind asks for. A case that returns early leaves the new axes in place and passes no
// values.
void fillPlot(graphics::TfrxPlotView& view, const PlotRow& row, int channel, const FillContext& context) {
    view.setStyle(row.style);
    view.chartState().setXValueLimits(row.xMinimum, row.xMaximum);
    view.chartState().setYValueLimits(row.yMinimum, row.yMaximum);
    view.chartState().setScaleInterval(row.xStep, row.yStep);
    view.chartState().setNumberFormat(row.xFormat, row.yFormat);

    std::vector<double> xs;
    std::vector<double> ys;
    switch (row.points) {
    case PlotPoints::lorenz: {
        const analysis::TTrend* nn = findStudySeries(context.study, row.analysis, row.key, -1, context.missing);
        // Without intervals the view keeps what it has.
        if (!nn || nn->count() < 1) return;
        // Each interval is plotted over the one before it: 0.8, 0.9, 1.0 give the points (0.8, 0),
        // (0.9, 0.8) and (1.0, 0.9).
        for (int j = 0; j < nn->count(); ++j) {
            xs.push_back(nn->y(j));
            ys.push_back(j == 0 ? 0.0 : nn->y(j - 1));
        }
        break;
    }
    case PlotPoints::spectrum: {
        const auto* spectrum = dynamic_cast<const analysis::TValueArray*>(
            findStudyResult(context.study, row.analysis, row.key, context.missing));
        if (!spectrum) return;
        const auto n = static_cast<int>(spectrum->values.size());
        // The values spread evenly from 0 towards 0.5 without reaching it: with 256 of them the
        // step is about 0.00195 and the last lies at 0.498. An empty spectrum skips the loop, so n
        // is never divided by when it is 0.
        for (int j = 0; j < n; ++j) {
            xs.push_back(0.5 * j / n);
            ys.push_back(spectrum->values[static_cast<std::size_t>(j)]);
        }
        // The height follows the patient: the axis is fitted to the curve, as on the screen.
        const components::DensityScale scale = components::densityScale(ys);
        view.chartState().setYValueLimits(0.0, scale.maximum);
        view.chartState().setScaleInterval(row.xStep, scale.interval);
        view.chartState().setNumberFormat(row.xFormat, scale.pattern);
        break;
    }
    case PlotPoints::versusRR: {
        const analysis::TTrend* measure =
            findStudySeries(context.study, row.analysis, row.key, channel, context.missing);
        // Both series are looked up before either is tested, so that each one lacking is told.
        // They are paired by index: bin j of one belongs to bin j of the other.
        const analysis::TTrend* rr = findStudySeries(context.study, row.analysis, "RR_TREND", -1, context.missing);
        if (!measure || !rr) return;
        for (int j = 0; j < measure->count(); ++j) {
            // A minute without both averages is no point, as on the screen.
            if (!analysis::bothHaveValue(*rr, *measure, j)) continue;
            xs.push_back(rr->y(j));
            ys.push_back(measure->y(j));
        }
        break;
    }
    }
    // The arrays are local, so these pointers are good only during the call.
    view.setValues(static_cast<int>(xs.size()), xs.data(), ys.data());
}

// Lays the hourly spectra out as a surface: frequency along x, the hour along y and the density as
// height. Without spectra the axes are still set, the height scale then coming from an empty span.
void fillSpectrum3D(graphics::TfrxPlot3DView& view, const FillContext& context) {
    const auto* spectra = dynamic_cast<const analysis::TValueArray*>(
        findStudyResult(context.study, "HRV", "PSD_PER_HOUR", context.missing));
    const double start = context.recordingStart;
    // A negative count would turn into a huge size in the vectors below.
    const int hours = std::max(context.study.getHourCount(), 0);
    view.setStyle(0);
    view.chartState().setXValueLimits(0, 0.5);
    view.chartState().setYValueLimits(start, start + hours / 24.0);
    const components::DensityScale heights =
        components::densityScale(spectra ? std::span<const double>(spectra->values) : std::span<const double>());
    view.chartState().setZValueLimits(0, heights.maximum);
    view.chartState().setScaleInterval(0.05, kHour, heights.interval);
    view.chartState().setNumberFormat("0.00", "hh:mm", heights.pattern);
    if (!spectra) return;
    std::vector<double> xs(kSpectrumBins);
    for (int k = 0; k < kSpectrumBins; ++k) xs[static_cast<std::size_t>(k)] = 0.5 * k / kSpectrumBins;
    std::vector<double> ys(static_cast<std::size_t>(hours));
    for (int j = 0; j < hours; ++j) ys[static_cast<std::size_t>(j)] = start + j / 24.0;
    // Fewer values than hours x 256 leave the missing heights 0; values past them are not read.
    std::vector<double> zs(static_cast<std::size_t>(hours) * kSpectrumBins, 0.0);
    // Heights lie hour after hour, so bin k of hour j is at j x 256 + k. For 24 hours there are
    // 6144 places; with 6000 values the last hour, from 5888 on, gets 112 of them and keeps 144
    // zeros. Taking the smaller size keeps the copy inside both arrays.
    const std::size_t available = std::min(zs.size(), spectra->values.size());
    std::copy_n(spectra->values.begin(), available, zs.begin());
    view.setValues(kSpectrumBins, hours, xs.data(), ys.data(), zs.data());
}

} // namespace zazudi::report::form
