/*
 * Times how long the report engine takes to turn a parsed template into sheets, with made-up data
 * in place of a study. The template is written as XML text and parsed once, ahead of the timed
 * loop; each iteration then prepares the same layout with the same callbacks. Data comes in
 * through those callbacks: two data sets that are plain row counters, and a value function that
 * computes a cell from the current hour row, so the counters are state they share.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "OffscreenBenchmarks.h"
#include "platform/Numbers.h"
#include "report/engine/ReportPreparer.h"
#include "report/engine/TemplateReader.h"

namespace zazudi::report::engine {
namespace {

constexpr int pageCount = 12;
constexpr int tablesPerPage = 5;
// The template does not hold this number: it only ends the "hours" data set. With the other sizes
// it makes 12 × 5 × 48 × 15 = 43,200 cells.
constexpr int rowsPerTable = 48;
constexpr int columns = 15;

// Places a memo by its column: 680 / 15 gives a width of about 45.33, so column 3 starts at 136.
// Name, text and style go in unescaped, so they must be valid XML as passed, and style must be
// whole attributes.
std::string memo(const std::string& name, int column, double top, double height, const std::string& text,
                 const std::string& style) {
    const double width = 680.0 / columns;
    return "<memo name=\"" + name + "\" left=\"" + platform::formatG(column * width) + "\" top=\"" +
           platform::formatG(top) + "\" width=\"" + platform::formatG(width) + "\" height=\"" +
           platform::formatG(height) + "\" size=\"11\" halign=\"centre\" frame=\"left right bottom\" " + style + ">" +
           text + "</memo>";
}

// Twelve pages shaped like the study report's hourly tables: a page header and footer, and on each
// page five tables of a title, column heads and 48 rows of 15 variables.
std::string hourlyTables() {
    std::string xml = "<report>";
    for (int page = 1; page <= pageCount; ++page) {
        xml += "<page name=\"Page" + std::to_string(page) + "\" left=\"20\">";
        xml += "<band name=\"Header" + std::to_string(page) + "\" kind=\"pageHeader\" height=\"40\">"
               "<memo name=\"HeaderName\" left=\"0\" top=\"0\" width=\"124\" height=\"20\" size=\"12\" bold=\"true\" "
               "wrap=\"false\">[REPORT_NAME]</memo>"
               "<memo name=\"HeaderStudy\" left=\"176\" top=\"0\" width=\"504\" height=\"20\" size=\"12\" bold=\"true\" "
               "wrap=\"false\" halign=\"right\">Estudio: [demo/patient/name] [demo/patient/surname]  -  "
               "[recordingDateTime]</memo>"
               "<line name=\"HeaderRule\" left=\"0\" top=\"24\" width=\"680\" height=\"0\"/></band>";
        xml += "<band name=\"Footer" + std::to_string(page) + "\" kind=\"pageFooter\" height=\"32\">"
               "<line name=\"FooterRule\" left=\"0\" top=\"4\" width=\"680\" height=\"0\"/>"
               "<memo name=\"FooterSheet\" left=\"600\" top=\"8\" width=\"80\" height=\"20\" size=\"12\" bold=\"true\" "
               "halign=\"right\" autoWidth=\"true\">Hoja [PAGE#]</memo></band>";
        for (int table = 0; table < tablesPerPage; ++table) {
            // Pages count from 1 and tables from 0, so the first table ends with Cell1_0_14; the
            // id keeps band and memo names apart between tables.
            const std::string id = std::to_string(page) + "_" + std::to_string(table);
            xml += "<band name=\"TableHeader" + id + "\" kind=\"masterData\" height=\"60\" dataSet=\"summary\">"
                   "<memo name=\"Title" + id + "\" left=\"0\" top=\"0\" width=\"680\" height=\"24\" size=\"15\" "
                   "bold=\"true\">Sumario [hoursCount] hs.</memo>";
            for (int column = 0; column < columns; ++column)
                xml += memo("Head" + id + "_" + std::to_string(column), column, 28, 30,
                            "Columna " + std::to_string(column + 1), "bold=\"true\"");
            xml += "</band><band name=\"TableDetail" + id + "\" kind=\"detailData\" height=\"17\" dataSet=\"hours\">";
            for (int column = 0; column < columns; ++column)
                xml += memo("Cell" + id + "_" + std::to_string(column), column, 0, 17,
                            "[VALUE_" + std::to_string(column) + "]", "wrap=\"false\"");
            xml += "</band>";
        }
        xml += "</page>";
    }
    return xml + "</report>";
}

void BM_PrepareHourlyTables(benchmark::State& state) {
    const ReportTemplate layout = parseTemplate(hourlyTables());
    int summaryRow = 0;
    int hourRow = 0;
    ReportCallbacks callbacks;
    // The lambdas reset the row, advance it and tell the end: "summary" has the one row 0, "hours"
    // the rows 0 to 47. They hold the counters by reference, so the counters must outlive the
    // callbacks.
    callbacks.dataSets.emplace("summary", UserDataSet{[&] { summaryRow = 0; }, [&] { ++summaryRow; },
                                                      [&] { return summaryRow >= 1; }});
    callbacks.dataSets.emplace("hours", UserDataSet{[&] { hourRow = 0; }, [&] { ++hourRow; },
                                                    [&] { return hourRow >= rowsPerTable; }});
    // VALUE_3 in row 2 gives 2 × 37 + 7 × 11 + 51 (the code of '3') = 202. The columns of a row
    // differ and lie within 15 of one another, less than the row step of 37, so no two cells of a
    // table are equal.
    callbacks.getValue = [&](const std::string& name) -> ReportValue {
        if (name.starts_with("VALUE_"))
            return hourRow * 37 + int(name.size()) * 11 + int(name.back());
        return std::string("Pérez González");
    };
    std::size_t sheets = 0;
    for (auto _ : state) {
        const auto report = prepareReport(layout, callbacks);
        sheets = report->sheets().size();
        benchmark::DoNotOptimize(report.get());
    }
    state.counters["sheets"] = double(sheets);
}
BENCHMARK(BM_PrepareHourlyTables)->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly(false);

} // namespace
} // namespace zazudi::report::engine

int main(int argc, char** argv) {
    return zazudi::bench::runOffscreenBenchmarks(argc, argv);
}
