/*
 * Turns pairs of start and finish calls into table rows: the start takes readings of the wall
 * clock and processor time, and the finish subtracts them and appends a row. Only one set of start
 * readings is held, so stages must follow one another and not nest, and a finish needs its start
 * before it. The processor time comes from getrusage and the memory from Linux's /proc.
 */
#include "StageTable.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include <sys/resource.h>

#include "platform/Numbers.h"
#include "platform/Translator.h"

namespace zazudi::tools {
namespace {

// The process's resident-memory high-water mark, MB; 0 where the kernel does not report it.
double peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel gives this figure in kB after the six characters of the label, so a mark of
        // 204800 kB becomes 200.0 MB.
        if (line.rfind("VmHWM:", 0) == 0) return platform::scanDouble(std::string_view(line).substr(6)) / 1024.0;
    }
    return 0.0;
}

// Brings the high-water mark down to the memory resident now (Linux 4.0 on; elsewhere the mark
// stays and a stage shows the peak so far).
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    // The usage covers all the threads of the process, so a stage's processor seconds can exceed
    // its wall-clock seconds: four threads busy for 2 s add about 8 s.
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

void StageTable::stageStarted(workflow::RoadStage stage) {
    if (announce_) announce_(stage);
    // The announcement and this reset come before the clocks are read, so their own time is not
    // charged to the stage.
    resetPeakResident();
    started_ = std::chrono::steady_clock::now();
    startedCpuSeconds_ = processorSeconds();
}

void StageTable::stageFinished(workflow::RoadStage stage) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    rows_.push_back({workflow::roadStageName(stage), seconds, processorSeconds() - startedCpuSeconds_,
                     peakResidentMegabytes()});
}

std::string StageTable::title(workflow::RoadStage stage) {
    using workflow::RoadStage;
    switch (stage) {
    case RoadStage::creation: return platform::tr("Creación del estudio");
    case RoadStage::acquisition: return platform::tr("Adquisición de ECG");
    case RoadStage::preProcessing: return platform::tr("Pre-procesamiento de ECG");
    case RoadStage::detection: return platform::tr("Detección de latidos");
    case RoadStage::classification: return platform::tr("Clasificación de latidos");
    case RoadStage::analyses: return platform::tr("Análisis del estudio");
    case RoadStage::saving: return platform::tr("Guardado del estudio");
    }
    // Reached only by a value outside the cases above, which then shows the road's own name for
    // it.
    return workflow::roadStageName(stage);
}

std::string StageTable::format() const {
    std::string text = platform::formatC("%-16s %9s %9s %14s\n", "stage", "seconds", "CPU s", "peak RSS (MB)");
    Row total{"total"};
    for (const Row& row : rows_) {
        text += platform::formatC("%-16s %9.3f %9.3f %14.1f\n", row.stage.c_str(), row.seconds, row.cpuSeconds,
                                  row.peakMegabytes);
        total.seconds += row.seconds;
        total.cpuSeconds += row.cpuSeconds;
        // Times add up but peaks do not: stages of 1.5 s and 2.0 s with peaks of 120 and 300 MB
        // give a total of 3.5 s and 300 MB.
        total.peakMegabytes = std::max(total.peakMegabytes, row.peakMegabytes);
    }
    text += platform::formatC("%-16s %9.3f %9.3f %14.1f\n", "total", total.seconds, total.cpuSeconds,
                              total.peakMegabytes);
    return text;
}

} // namespace zazudi::tools
