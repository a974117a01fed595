// The study report of a processed day in the report view: built (the report form made, bound and
// prepared) and its first sheet shown, without full disclosure; and with the whole day in full
// disclosure, built, and then written to a PDF. The day is taken through the workstation's road
// once before any timing.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "DayBenchmark.h"
#include "OffscreenBenchmarks.h"
#include "platform/Prompts.h"
#include "report/ReportPageView.h"
#include "report/TFrameReport.h"
#include "report/engine/ReportPdf.h"
#include "report/form/IReportProgress.h"
#include "report/form/ReportOptions.h"
#include "signal/TSignal.h"
#include "study/TZazudiReportData.h"
#include "study/TZazudiStudy.h"

namespace {

using namespace zazudi;
using report::form::PrintFlag;

// The page counter of a run without a screen: counts, never stops.
class CountingProgress : public report::form::IReportProgress {
public:
    void start(int) override {}
    bool progress(int sheet) override {
        sheets = sheet;
        return true;
    }
    void stop() override {}
    int sheets = 0;
};

// Every part of the report on, full disclosure as asked over the whole recording on every channel.
void setReportOptions(study::TZazudiStudy& study, bool fullDisclosure) {
    study::TZazudiReportData& data = *study.reportData;
    for (int flag = 0; flag < report::form::kPrintFlagCount; ++flag)
        data.setOption(report::form::printFlagKey(static_cast<PrintFlag>(flag)), "true");
    data.setOption(report::form::printFlagKey(PrintFlag::FullDisclosure), fullDisclosure ? "true" : "false");
    const double start = bench::processedDay().signalStart();
    const double days = study.signal->getDuration() / 86400.0;
    data.setOption(report::form::reportOptionKeys::kFullDisclosureStartDateTime, report::form::formatRangeDateTime(start));
    data.setOption(report::form::reportOptionKeys::kFullDisclosureEndDateTime,
                   report::form::formatRangeDateTime(start + days));
    for (int channel = 0; channel < 4; ++channel)
        data.setOption(report::form::fullDisclosurePrintChannelKey(channel), channel < 2 ? "true" : "false");
}

struct ReportView {
    report::TFrameReport frame{bench::processedDay().database()};
    CountingProgress progress;

    ReportView() {
        frame.setProgressCommand([this](const report::TFrameReport::CountedBuild& build) { return build(progress); });
        frame.setStudy(&bench::analysedDay());
        frame.resize(1400, 900);
        frame.show();
        QApplication::processEvents();
    }
    ~ReportView() { frame.setStudy(nullptr); }
};

void BM_ReportBuiltAndShown(benchmark::State& state) {
    setReportOptions(bench::analysedDay(), false);
    ReportView view;
    for (auto _ : state) {
        view.frame.updateView();
        view.frame.preview().viewport()->repaint();
    }
    state.counters["sheets"] = view.progress.sheets;
}

void BM_FullDayReportBuilt(benchmark::State& state) {
    setReportOptions(bench::analysedDay(), true);
    ReportView view;
    for (auto _ : state) view.frame.updateView();
    state.counters["sheets"] = view.progress.sheets;
    state.counters["hours"] = bench::analysedDay().signal->getDuration() / 3600;
}

void BM_FullDayReportToPdf(benchmark::State& state) {
    setReportOptions(bench::analysedDay(), true);
    ReportView view;
    view.frame.updateView();
    const report::engine::PreparedReport* built = view.frame.currentReport();
    if (!built) {
        state.SkipWithError("the report was not built");
        return;
    }
    for (auto _ : state) {
        const QByteArray pdf = report::engine::reportPdf(*built, {});
        state.counters["pdfMB"] = static_cast<double>(pdf.size()) / 1e6;
    }
    state.counters["sheets"] = static_cast<double>(built->sheets().size());
}

BENCHMARK(BM_ReportBuiltAndShown)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullDayReportBuilt)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FullDayReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char* argv[]) {
    return zazudi::bench::runOffscreenBenchmarks(argc, argv, [] { zazudi::bench::analysedDay(); });
}
