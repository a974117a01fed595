/*
 * Turns a study record and file paths into the objects an open study works with, returned to the
 * caller as unique pointers. The signal comes first, since the beat list takes it and the
 * classification takes both; the file mode passes through each maker, so one choice decides
 * between creating and opening. Checks here guard what the rest relies on: the record's channel
 * count and rate before a recording is constructed, and the beat count against the recording's
 * duration before a list is handed out. A failed check throws, and the objects made so far are
 * released on the way out.
 */
#include "database/StudyFileFactories.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "beats/BeatCapacity.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TRawFileBeatList.h"
#include "beats/TRawFileBeatListV00.h"
#include "database/ChannelLists.h"
#include "database/StudyFiles.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "study/DefaultReportOptions.h"
#include "study/TRawFileZazudiEventList.h"
#include "study/TXmlFileZazudiEditedResults.h"
#include "study/TXmlFileZazudiReportData.h"

namespace zazudi::database {
namespace {

// Magnitude of either end of the amplitude range when the record gives none; makeSignal negates it
// for the lower end.
constexpr double kDefaultGain = 4.0;

// Zero means "not given", so a record cannot ask for a limit of exactly 0: "0" yields the
// fallback, while "-2.5" is kept as it is.
double gainOr(std::string_view text, double fallback) {
    const double gain = platform::scanDouble(text);
    return gain == 0.0 ? fallback : gain;
}

} // namespace

void nameChannelsByNumber(signal::TSignal& signal) {
    // The number is put in by hand: a translated format is outside text and never reaches printf.
    const std::string format = platform::tr("Canal %i");
    // Only the first marker is replaced. A translation without one is used unchanged, which gives
    // all the channels the same name.
    const std::size_t marker = format.find("%i");
    for (int channel = 0; channel < signal.getChannelCount(); ++channel) {
        std::string name = format;
        // Channels are indexed from 0 but shown from 1: index 0 becomes "Canal 1".
        if (marker != std::string::npos) name.replace(marker, 2, platform::formatInt(channel + 1));
        signal.getChannel(channel)->setName(name);
    }
}

RecordingShape recordingShape(const StudyData& record, const std::filesystem::path& ecgFile) {
    const long long channels = platform::scanInt(record.ECGChannels);
    const long long rate = platform::scanInt(record.ECGSamplingRate);
    // Both numbers are held as long long, so they are compared before being narrowed; the
    // INT32_MAX limit keeps the cast of the rate below from changing its value.
    if (channels < 1 || channels > signal::TSignal::kMaxChannels || rate < 1 || rate > INT32_MAX) {
        throw platform::ZazudiError("error opening file",
                                    platform::trWith("%s: canales \"%s\", frecuencia \"%s\"",
                                                     {ecgFile.string(), record.ECGChannels.str(),
                                                      record.ECGSamplingRate.str()}));
    }
    return {static_cast<int>(channels), static_cast<int>(rate)};
}

std::unique_ptr<signal::TRawFileSignal<signed char>> makeSignal(const std::filesystem::path& ecgFile,
                                                                const StudyData& record, beats::FileMode mode) {
    // Must stay ahead of the construction below: in CreateNew mode that empties an existing file,
    // which a record without a usable shape must not cause.
    const RecordingShape shape = recordingShape(record, ecgFile);
    auto recording = std::make_unique<signal::TRawFileSignal<signed char>>(
        ecgFile, shape.channels, shape.samplingRateHz, static_cast<int>(kEcgHeaderBytes), mode);
    recording->setPacemaker(record.PaceMakerFlag);
    recording->setResolution(static_cast<int>(platform::scanInt(record.ECGResolution)));
    // Each end falls back on its own: a minimum of "0" with a maximum of "2.5" gives the range -4
    // to 2.5.
    recording->setRange(gainOr(record.ECGGainMin, -kDefaultGain), gainOr(record.ECGGainMax, kDefaultGain));
    // Numbered names go in before the record's lists are applied, so that a channel the lists
    // leave out still has a name. In the reverse order the numbers would overwrite the recorded
    // names.
    nameChannelsByNumber(*recording);
    parseChannelValues(record, *recording);
    parseChannelGains(record, *recording);
    return recording;
}

std::unique_ptr<beats::TBeatList> makeBeatList(signal::TSignal& signal, const std::filesystem::path& beatsFile,
                                               beats::FileMode mode) {
    std::unique_ptr<beats::TBeatList> beatList;
    // The mode is tested first, so the version is read only from a file that is to be opened.
    // Version 0 gets the V00 reader; other versions, and new files, get the current class.
    if (mode == beats::OpenExisting && beats::getBeatFileVersion(beatsFile) == 0) {
        beatList = std::make_unique<beats::TRawFileBeatListV00>(&signal, beatsFile, mode);
    } else {
        beatList = std::make_unique<beats::TRawFileBeatList>(&signal, beatsFile, mode);
    }
    // Counted from the file's size, no record read yet: the classes, the analyses and the views all
    // size their work by this count, so a list longer than the recording can give is refused here.
    const auto count = static_cast<std::uint64_t>(std::max(beatList->getCount(), 0));
    const std::uint64_t most = beats::mostBeats(signal.getDuration());
    if (count > most) {
        throw platform::ZazudiError(
            "error reading file",
            platform::trWith("%s: %s latidos, más de los %s que puede dar un registro de %s s",
                             {beatsFile.string(), std::to_string(count), std::to_string(most),
                              platform::formatFixed(signal.getDuration(), 0)}));
    }
    return beatList;
}

std::unique_ptr<beats::TBeatClassification> makeBeatClassification(signal::TSignal& signal,
                                                                   beats::TBeatList& beatList,
                                                                   const std::filesystem::path& classFile,
                                                                   beats::FileMode mode) {
    // The beat list has to be the one made for this same signal, since the classification is given
    // both.
    return std::make_unique<beats::TRawFileBeatClassification>(&signal, &beatList, classFile, mode);
}

std::unique_ptr<study::TZazudiEventList> makeEventList(signal::TSignal& signal,
                                                       const std::filesystem::path& eventsFile, beats::FileMode mode) {
    return std::make_unique<study::TRawFileZazudiEventList>(&signal, eventsFile, mode);
}

std::unique_ptr<study::TZazudiReportData> makeReportData(const std::filesystem::path& reportFile, beats::FileMode mode,
                                                         const study::TZazudiReportData& defaultOptions) {
    auto report = std::make_unique<study::TXmlFileZazudiReportData>(reportFile, mode == beats::CreateNew);
    if (mode == beats::CreateNew) {
        // Copied only into a new report; an existing one keeps the options in its own file,
        // whatever the defaults are now.
        for (const std::string_view key : study::defaultReportOptionKeys) report->setOption(key, defaultOptions.getOption(key));
        // Saved at once so that the copied options are in the file even if nobody edits the report
        // afterwards.
        report->save();
    }
    return report;
}

std::unique_ptr<study::TZazudiEditedResults> makeEditedResults(const std::filesystem::path& resultsFile,
                                                               beats::FileMode mode) {
    return std::make_unique<study::TXmlFileZazudiEditedResults>(resultsFile, mode == beats::CreateNew);
}

} // namespace zazudi::database
