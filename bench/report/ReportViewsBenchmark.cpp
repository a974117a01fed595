// The report's graphic views over the processed day: a full-disclosure page of 20 minutes drawn at
// 100 % and at 300 dpi, the day's 72 pages filled, the 72 pages written to a 1200-dpi PDF (traces on
// the printer's own grid, on the 300-dpi grid, and through a 300-dpi image per page), and 100,000-point
// trend and Lorenz plots.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DayBenchmark.h"
#include "OffscreenBenchmarks.h"
#include "analysis/TTrend.h"
#include "report/graphics/TfrxFullDisclosureView.h"
#include "report/graphics/TfrxPlotView.h"
#include "report/graphics/TfrxTrendView.h"
#include "signal/TSignal.h"
#include "study/TZazudiStudy.h"

namespace {

using namespace zazudi;
using report::engine::DrawContext;
using report::graphics::TfrxCustomGraphicView;
using report::graphics::TfrxFullDisclosureView;

// A page covers 40 lines × 30 s = 1200 s, or 20 minutes, which makes 72 pages of a 24-hour day.
constexpr int kLines = 40;
constexpr double kLineLength = 30.0;
// Millimetres; views are laid out in units of 3.6 to the millimetre, so the page is 684 by 918
// units.
constexpr double kPageWidthMM = 190.0;
constexpr double kPageHeightMM = 255.0;

using bench::processedDay;

// Resident memory in bytes, from the kernel's count of pages.
double residentBytes() {
    // The second number is the resident count, and the factor 4096 holds for kernels with 4 KiB
    // pages. If the file can't be read, both counts stay 0 and so does the result.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0;
}

// Makes the view of one page, counted from 0: page 20 starts 20 × 1200 = 24,000 s into the
// recording, or 6 h 40 min. The caller owns the view.
std::unique_ptr<TfrxFullDisclosureView> filledPage(int page) {
    tools::ProcessedStudy& day = processedDay();
    auto view = std::make_unique<TfrxFullDisclosureView>("FullDisclosure");
    view->setBounds(QRectF(0, 0, kPageWidthMM * 3.6, kPageHeightMM * 3.6));
    view->setRecordingStart(day.signalStart());
    view->setStartTime(page * kLines * kLineLength);
    view->setLineCount(kLines);
    view->setLineLength(kLineLength);
    view->setGain(2.5);
    view->setSignal(*day.study().signal, {1, 1, 1, 1});
    return view;
}

// Rounds up so that a last, partly filled page counts: 86,400 s give 72 pages, 86,500 s give 73.
int dayPages() {
    return static_cast<int>(std::ceil(processedDay().study().signal->getDuration() / (kLines * kLineLength)));
}

// One page drawn into an image of the page at the resolution.
void drawPageAt(benchmark::State& state, double dpi, bool printing) {
    // Filled before the loop, so that only the drawing is timed. Page 20 needs a recording longer
    // than 6 h 40 min to have samples to draw.
    const std::unique_ptr<TfrxFullDisclosureView> view = filledPage(20);
    // Pixels per layout unit: dots per inch to dots per millimetre, then by 3.6. At 300 dpi this
    // is about 3.28, and the image is 2245 by 3012 pixels, the added 1 making up for the
    // truncation.
    const double scale = dpi / 25.4 / 3.6;
    QImage image(static_cast<int>(kPageWidthMM * 3.6 * scale) + 1, static_cast<int>(kPageHeightMM * 3.6 * scale) + 1,
                 QImage::Format_ARGB32_Premultiplied);
    // Qt sizes fonts given in points by the image's own resolution, which the painter's scale does
    // not set.
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254));
    for (auto _ : state) {
        QPainter painter(&image);
        painter.scale(scale, scale);
        view->draw(painter, DrawContext{view->bounds(), scale, scale, printing});
    }
}

void BM_FullDisclosurePage100Percent(benchmark::State& state) { drawPageAt(state, 96.0, false); }
void BM_FullDisclosurePage300Dpi(benchmark::State& state) { drawPageAt(state, 300.0, true); }

void BM_FillDayPages(benchmark::State& state) {
    const int pages = dayPages();
    for (auto _ : state) {
        // Taken before the vector exists, so the difference is what the filled views add to
        // resident memory. Memory the process already holds and reuses does not show in it, which
        // is why sampleMB adds up the samples themselves.
        const double before = residentBytes();
        std::vector<std::unique_ptr<TfrxFullDisclosureView>> filled;
        for (int page = 0; page < pages; ++page) filled.push_back(filledPage(page));
        state.counters["pages"] = pages;
        state.counters["MB"] = (residentBytes() - before) / 1e6;
        std::size_t bytes = 0;
        for (const auto& view : filled) bytes += view->copiedSignal() != nullptr ? view->copiedSignal()->sampleBytes() : 0;
        state.counters["sampleMB"] = static_cast<double>(bytes) / 1e6;
    }
}

// How a printed page's traces reach the PDF.
enum class PrintWay { DeviceGrid = 0, TraceGrid = 1, MonoImage = 2 };

void BM_DayPagesToPdf(benchmark::State& state) {
    // The benchmark's argument is the enum's value, so the Arg numbers at the registration must
    // follow the enum.
    const auto way = static_cast<PrintWay>(state.range(0));
    const int pages = dayPages();
    std::vector<std::unique_ptr<TfrxFullDisclosureView>> filled;
    // All pages are filled ahead of the loop and stay out of both the time and the memory
    // baseline.
    for (int page = 0; page < pages; ++page) filled.push_back(filledPage(page));
    for (auto _ : state) {
        const double before = residentBytes();
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        double peak = before;
        {
            // The inner block destroys the painter first and then the writer, so the PDF is
            // complete when its size is read below.
            QPdfWriter pdf(&file);
            pdf.setResolution(1200);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            QPainter painter(&pdf);
            const double scale = 1200.0 / 25.4 / 3.6;
            for (int page = 0; page < pages; ++page) {
                // The writer starts with its first page open; asking for a new one there would
                // leave a blank sheet in front.
                if (page > 0) pdf.newPage();
                const TfrxFullDisclosureView& view = *filled[static_cast<std::size_t>(page)];
                // Without the save and restore the scale of about 13.12 would multiply from page
                // to page.
                painter.save();
                painter.scale(scale, scale);
                if (way == PrintWay::MonoImage) {
                    const double imageScale = 300.0 / 25.4 / 3.6;
                    QImage image(static_cast<int>(view.width() * imageScale), static_cast<int>(view.height() * imageScale),
                                 QImage::Format_RGB32);
                    image.setDotsPerMeterX(static_cast<int>(300 / 0.0254));
                    image.setDotsPerMeterY(static_cast<int>(300 / 0.0254));
                    {
                        // This block ends the painter before the image is converted.
                        QPainter picture(&image);
                        picture.scale(imageScale, imageScale);
                        view.draw(picture, DrawContext{view.bounds(), imageScale, imageScale, true});
                    }
                    // Drawn in colour, then cut to black and white by threshold: at one bit a
                    // pixel the page takes about 0.85 MB before compression, not 27 MB. Drawing
                    // into the view's bounds stretches the 300-dpi image over the whole page area.
                    painter.drawImage(view.bounds(), image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
                } else {
                    // The last value is the grid of the traces in dpi; 0.0 stands for the
                    // printer's own grid.
                    view.draw(painter, DrawContext{view.bounds(), scale, scale, true,
                                                   way == PrintWay::TraceGrid ? DrawContext::kPrintTraceDpi : 0.0});
                }
                painter.restore();
                // Sampled after each page, so a rise that is over before the page ends is not
                // seen.
                peak = std::max(peak, residentBytes());
            }
        }
        state.counters["pdfMB"] = static_cast<double>(file.size()) / 1e6;
        state.counters["peakMB"] = (peak - before) / 1e6;
    }
}

analysis::TTrend hundredThousandBeats() {
    analysis::TTrend series;
    // Spreads 100,000 points over 86,400 s, one each 0.864 s. The product of sines stays within 1
    // either way, so the values lie between 0.2 and 1.0 and are the same on every run.
    for (int i = 0; i < 100000; ++i) series.add(i * 0.864, 0.6 + 0.4 * std::sin(i * 0.01) * std::sin(i * 0.37));
    return series;
}

void drawChart(benchmark::State& state, const TfrxCustomGraphicView& view) {
    const double scale = 96.0 / 25.4 / 3.6;
    QImage image(static_cast<int>(view.width() * scale) + 1, static_cast<int>(view.height() * scale) + 1,
                 QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.scale(scale, scale);
        view.draw(painter, DrawContext{view.bounds(), scale, scale, false});
    }
}

void BM_Trend100kPoints(benchmark::State& state) {
    const analysis::TTrend series = hundredThousandBeats();
    report::graphics::TfrxTrendView view("Trend");
    view.setBounds(QRectF(0, 0, 180 * 3.6, 45 * 3.6));
    view.setValues(45000.0, series);
    view.chartState().setTimeLimits(view.startTime(), view.endTime());
    // Leaves the whole curve, 0.2 to 1.0, inside the axis.
    view.chartState().setValueLimits(0.0, 2.0);
    drawChart(state, view);
}

void BM_Lorenz100kPoints(benchmark::State& state) {
    const analysis::TTrend series = hundredThousandBeats();
    // Pairs each value with the one after it: xs drops the last and ys the first, giving 99,999
    // points, the first at about (0.6, 0.6014). The series must not be empty, or end() - 1 would
    // be invalid.
    std::vector<double> xs(series.yValues.begin(), series.yValues.end() - 1);
    std::vector<double> ys(series.yValues.begin() + 1, series.yValues.end());
    report::graphics::TfrxPlotView view("Lorenz");
    view.setBounds(QRectF(0, 0, 80 * 3.6, 80 * 3.6));
    // The one count serves both arrays, which are declared before the view and so outlive it.
    view.setValues(static_cast<int>(xs.size()), xs.data(), ys.data());
    view.chartState().setXValueLimits(0.0, 2.0);
    view.chartState().setYValueLimits(0.0, 2.0);
    view.chartState().setScaleInterval(0.5, 0.5);
    drawChart(state, view);
}

BENCHMARK(BM_FullDisclosurePage100Percent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullDisclosurePage300Dpi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillDayPages)->Unit(benchmark::kMillisecond)->Iterations(1);
// Runs once for each PrintWay, so the three sets of pdfMB and peakMB can be compared.
BENCHMARK(BM_DayPagesToPdf)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Trend100kPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lorenz100kPoints)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    // Asks for the day in the set-up, so that making it is not timed in the first benchmark that
    // uses it.
    return zazudi::bench::runOffscreenBenchmarks(argc, argv, [] { processedDay(); });
}
