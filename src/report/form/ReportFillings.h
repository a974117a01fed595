#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zazudi::analysis {
class TResult;
class TTrend;
} // namespace zazudi::analysis
namespace zazudi::study {
class TZazudiStudy;
}
namespace zazudi::report::graphics {
class TfrxTrendView;
class TfrxHistogramView;
class TfrxPlotView;
class TfrxPlot3DView;
} // namespace zazudi::report::graphics

// How the report's charts are filled from a study's analysis results: one row per chart kind with
// its analysis, result key and scale settings, and the fillings that apply a row to a view. A row
// whose result the study lacks leaves the view without values; the caller is told through
// `missing` so that it can log it.
namespace zazudi::report::form {

// Told the analysis and key of a result the study lacks.
using MissingResult = std::function<void(std::string_view analysis, std::string_view key)>;

// The result of the analysis under the key, or null (missing is told).
const analysis::TResult* findStudyResult(const study::TZazudiStudy& study, std::string_view analysis,
                                         std::string_view key, const MissingResult& missing);
// The series under the key: the whole result, or its channel's series when channel >= 0.
const analysis::TTrend* findStudySeries(const study::TZazudiStudy& study, std::string_view analysis,
                                        std::string_view key, int channel, const MissingResult& missing);

struct TrendRow {
    const char* name;  // the object's name, or its prefix when perChannel
    const char* analysis;
    const char* key;
    bool perChannel;
    std::optional<int> style;  // nothing: the view's own (a line)
    double minimum;
    double maximum;
    double valueStep;
    const char* numberFormat;  // null: the view's own
};

struct HistogramRow {
    const char* name;
    const char* analysis;
    const char* key;
    bool perChannel;
    double minimum;
    double maximum;
    double binSize;
    std::optional<double> scaleStep;
    const char* numberFormat;  // null: the view's own
    bool takesInValues;        // the range widens to the values (see TfrxHistogramView)
};

enum class PlotPoints {
    lorenz,    // NN(j) against NN(j - 1), the first at y = 0
    spectrum,  // value j at 0.5 x j / n
    versusRR,  // the channel's minute bins against the "RR_TREND" bins of the same analysis
};

struct PlotRow {
    const char* name;
    const char* analysis;
    const char* key;
    bool perChannel;
    PlotPoints points;
    int style;
    double xMinimum, xMaximum, yMinimum, yMaximum;
    double xStep, yStep;
    const char* xFormat;
    const char* yFormat;
};

std::span<const TrendRow> trendRows();
std::span<const HistogramRow> histogramRows();
std::span<const PlotRow> plotRows();

// What a filling reads of the report form besides the row.
struct FillContext {
    const study::TZazudiStudy& study;
    double recordingStart;  // days
    MissingResult missing;
};

// channel: the channel index of a per-channel row (0..3); ignored otherwise.
void fillTrend(graphics::TfrxTrendView& view, const TrendRow& row, int channel, const FillContext& context);
void fillHistogram(graphics::TfrxHistogramView& view, const HistogramRow& row, int channel,
                   const FillContext& context);
void fillPlot(graphics::TfrxPlotView& view, const PlotRow& row, int channel, const FillContext& context);
// The hourly power spectra ("HRV" "PSD_PER_HOUR"): 256 values an hour, hour after hour.
void fillSpectrum3D(graphics::TfrxPlot3DView& view, const FillContext& context);

} // namespace zazudi::report::form
