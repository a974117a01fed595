#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "beats/FileMode.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "database/StudyData.h"
#include "signal/TRawFileSignal.h"
#include "signal/TSignal.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiReportData.h"

// The objects through which an open study reaches its six data files. Each is made on a new, empty
// file (CreateNew: a file of that name is emptied) or on the existing file (OpenExisting). Errors of
// the objects' constructors reach the caller unchanged.
namespace zazudi::database {

struct RecordingShape {
    int channels;
    int samplingRateHz;
};

// The channel count and the rate of a record. A record whose channel count is outside 1 to 4 or
// whose rate is not above 0 describes no recording this program can hold: "error opening file".
RecordingShape recordingShape(const StudyData& record, const std::filesystem::path& ecgFile);

// The recording of a study record: its channel count, rate, resolution, pacemaker flag, amplitude
// range (0 standing for -4 and 4), channels named "Canal 1" ... (translated) and then after the
// record's channel lists. A record of no usable shape throws before any file is touched.
std::unique_ptr<signal::TRawFileSignal<signed char>> makeSignal(const std::filesystem::path& ecgFile,
                                                                const StudyData& record, beats::FileMode mode);

// Names the channels "Canal 1", "Canal 2", ... in the application's language.
void nameChannelsByNumber(signal::TSignal& signal);

// The beat list: created in the current format; opened in the format the file is in.
std::unique_ptr<beats::TBeatList> makeBeatList(signal::TSignal& signal, const std::filesystem::path& beatsFile,
                                               beats::FileMode mode);
std::unique_ptr<beats::TBeatClassification> makeBeatClassification(signal::TSignal& signal,
                                                                   beats::TBeatList& beatList,
                                                                   const std::filesystem::path& classFile,
                                                                   beats::FileMode mode);
std::unique_ptr<study::TZazudiEventList> makeEventList(signal::TSignal& signal,
                                                       const std::filesystem::path& eventsFile, beats::FileMode mode);
// A new report takes the 24 report options a study keeps from the default options, and is saved.
std::unique_ptr<study::TZazudiReportData> makeReportData(const std::filesystem::path& reportFile, beats::FileMode mode,
                                                         const study::TZazudiReportData& defaultOptions);
std::unique_ptr<study::TZazudiEditedResults> makeEditedResults(const std::filesystem::path& resultsFile,
                                                               beats::FileMode mode);

} // namespace zazudi::database
