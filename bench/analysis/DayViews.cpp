// analysis_day_views DATAFOLDER: the hourly figures the study window and the report show for the
// study that zazudi-process left in DATAFOLDER (its OUTDIR), analysed again as the workstation does
// when it opens the study. One line per started hour, tab-separated:
//   hour  start_s  pvc  nn_count  sdnn_ms  rmssd_ms
// pvc is the PVC analysis's TOTAL_COUNT_PER_HOUR, the others the HRV analysis's NN_COUNT_PER_HOUR,
// SDNN_PER_HOUR and RMSSD_PER_HOUR; "-" where the hour holds no value. For
// bench/beats/check_day_views.py, which sets them against the reference beats.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "ToolEnvironment.h"
#include "analysis/AnalysisNames.h"
#include "analysis/TTrend.h"
#include "analysis/TZazudiAnalysis.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/Numbers.h"
#include "study/TZazudiStudy.h"
#include "workflow/StudyAnalyses.h"

namespace {

using namespace zazudi;
namespace names = analysis::analysisNames;

const analysis::TTrend* seriesOf(const study::TZazudiStudy& study, const char* analysis, const char* key) {
    const analysis::TZazudiAnalysis* found = study.getAnalysis(analysis);
    return found ? found->findResult<analysis::TTrend>(key) : nullptr;
}

// A count as a whole number, a time in ms with two decimals; "-" for an hour without a value.
std::string cell(const analysis::TTrend* series, int hour, bool decimals) {
    if (!series || hour >= series->count() || !series->hasValue(hour)) return "-";
    return decimals ? platform::formatC("%.2f", series->y(hour)) : platform::formatC("%.0f", series->y(hour));
}

int run(const std::filesystem::path& dataFolder) {
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "zazudi-day-views";
    const tools::ToolEnvironment environment(work, dataFolder);
    database::TRawFileZazudiDatabase database;
    database::StudyData record;
    if (!database.firstStudy(record)) {
        std::fprintf(stderr, "analysis_day_views: no study in %s\n", dataFolder.c_str());
        return 1;
    }
    study::TZazudiStudy* study = database.openStudy(record.id);
    if (!study) {
        std::fprintf(stderr, "analysis_day_views: study %d does not open\n", static_cast<int>(record.id));
        return 1;
    }
    {
        workflow::StudyAnalyses analyses(*study);
        analyses.createAnalyses(database);
        study->updateResults(nullptr);
        const analysis::TTrend* pvc = seriesOf(*study, names::pvc, "TOTAL_COUNT_PER_HOUR");
        const analysis::TTrend* nn = seriesOf(*study, names::hrv, "NN_COUNT_PER_HOUR");
        const analysis::TTrend* sdnn = seriesOf(*study, names::hrv, "SDNN_PER_HOUR");
        const analysis::TTrend* rmssd = seriesOf(*study, names::hrv, "RMSSD_PER_HOUR");
        std::printf("hour\tstart_s\tpvc\tnn_count\tsdnn_ms\trmssd_ms\n");
        for (int hour = 0; hour < study->getHourCount(); ++hour) {
            std::printf("%d\t%d\t%s\t%s\t%s\t%s\n", hour, hour * 3600, cell(pvc, hour, false).c_str(),
                        cell(nn, hour, false).c_str(), cell(sdnn, hour, true).c_str(),
                        cell(rmssd, hour, true).c_str());
        }
    }
    database.closeStudy(study);
    std::filesystem::remove_all(work);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: analysis_day_views DATAFOLDER\n");
        return 2;
    }
    try {
        return run(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "analysis_day_views: %s\n", error.what());
        return 1;
    }
}
