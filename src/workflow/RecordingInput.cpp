#include "workflow/RecordingInput.h"

#include <array>
#include <chrono>
#include <string_view>

#include "database/EcgHeader.h"
#include "database/StudyFiles.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/Clock.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "signal/TMemoryCardSource.h"
#include "signal/TMemoryCardZazudiDevice.h"
#include "signal/TRawFileSource.h"
#include "signal/TRecordingFormat.h"
#include "signal/TSignal.h"

namespace zazudi::workflow {
namespace {

// The header values the new-study road copies from the card, in its order.
constexpr std::array<std::string_view, 14> kCardDeviceKeys = {
    "device_type", "version", "sampling_rate", "channel_count", "bits_per_sample", "resolution", "rf",
    "gain",        "date",    "serial_number", "model",         "battery_factor",  "battery_load", "recording_length"};

constexpr const char* kPlaceholderRecordingStart = "20010101000000";

std::string dateTimeText(const platform::LocalDateTime& t) {
    return platform::formatC("%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

struct DateTimeFields {
    int year, month, day, hour, minute, second;
};

// The six numbers of a "yyyymmddhhnnss" text; nothing unless all fourteen characters are digits.
std::optional<DateTimeFields> readDateTime(std::string_view text) {
    if (text.size() != 14) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const auto field = [text](std::size_t from, std::size_t width) {
        return static_cast<int>(platform::scanInt(text.substr(from, width)));
    };
    return DateTimeFields{field(0, 4), field(4, 2), field(6, 2), field(8, 2), field(10, 2), field(12, 2)};
}

bool isValidDateTime(std::string_view text) {
    const auto t = readDateTime(text);
    if (!t || t->year < 1 || t->month < 1 || t->month > 12 || t->day < 1) return false;
    const std::chrono::year_month_day date{std::chrono::year(t->year), std::chrono::month(static_cast<unsigned>(t->month)),
                                           std::chrono::day(static_cast<unsigned>(t->day))};
    return date.ok() && t->hour <= 23 && t->minute <= 59 && t->second <= 59;
}

// "%.2f" of a gain, a point as its decimal separator.
std::string gainText(double millivolts) { return platform::formatFixed(millivolts, 2); }

std::string channelName(const database::TZazudiDatabase& database, int channel) {
    std::string name = database.getConfigValue("adquisition/lead" + platform::formatInt(channel + 1));
    if (!name.empty()) return name;
    const std::string format = platform::tr("Canal %i");
    const std::size_t marker = format.find("%i");
    name = format;
    if (marker != std::string::npos) name.replace(marker, 2, platform::formatInt(channel + 1));
    return name;
}

} // namespace

RecordingInput memoryCardInput(const database::TZazudiDatabase& database) {
    RecordingInput input;
    std::string recordingStart = dateTimeText(platform::localNow());
    {
        const signal::TMemoryCardZazudiDevice device;
        if (readDateTime(device.getStartDate())) recordingStart = device.getStartDate();
    }
    input.source = std::make_unique<signal::TMemoryCardSource>();
    const signal::TSource& source = *input.source;

    database::StudyData& record = input.study;
    record.studyDateTime = dateTimeText(platform::localNow());
    record.recordingDateTime = recordingStart;
    record.ECGSampleFormat = "signed char";
    record.ECGChannels = platform::formatInt(source.getChannelCount());
    record.ECGSamplingRate = platform::formatInt(source.getSamplingRate());
    record.ECGResolution = platform::formatInt(source.getResolution());
    if (platform::scanInt(database.getConfigValue("adquisition/userDefinedECGGain")) != 0) {
        const double gain = platform::scanDecimal(database.getConfigValue("adquisition/ECGGain"));
        record.ECGGainMin = gainText(-gain);
        record.ECGGainMax = gainText(gain);
    } else {
        record.ECGGainMin = gainText(source.getMinValue());
        record.ECGGainMax = gainText(source.getMaxValue());
    }
    // Always three entries, whatever the channel count: the recorder has three leads.
    record.ECGChannelNames = "0=" + channelName(database, 0) + ";1=" + channelName(database, 1) + ";2=" +
                             channelName(database, 2);
    for (const std::string_view key : kCardDeviceKeys) {
        input.deviceData.insert_or_assign(std::string(key), source.getProperty(key));
    }
    return input;
}

RecordingInput recordingFileInput(const std::filesystem::path& ecgFile) {
    const std::string invalid = platform::tr("Los datos del estudio seleccionado no son válidos");
    RecordingInput input;
    // Each refusal names the file and why: the user sees the detail, not only the log.
    const std::uint64_t size = platform::BinaryFile(ecgFile, platform::BinaryFile::Mode::ReadOnly).size();
    if (size < database::kEcgHeaderBytes) {
        throw platform::ZazudiError(invalid, platform::formatC("%s: %llu bytes, menos que su cabecera de %zu",
                                                               ecgFile.c_str(), static_cast<unsigned long long>(size),
                                                               database::kEcgHeaderBytes));
    }
    if (!database::readEcgHeader(ecgFile, input.study, input.patient)) {
        throw platform::ZazudiError(invalid, ecgFile.string() + ": cabecera ilegible");
    }
    study::TZazudiStudy header;
    database::readEcgHeaderApplication(ecgFile, header);
    input.deviceData = std::move(header.deviceProperties);
    input.analysisParams = std::move(header.analysisParams);

    // The header's numbers are those of the study it was exported from; the database gives new ones.
    database::StudyData& record = input.study;
    record.id = 0;
    record.patientId = 0;
    input.patient.id = 0;
    if (!isValidDateTime(record.recordingDateTime.str())) {
        log::Traza::getInstance().print(log::modules::GUI, "Fecha de grabación no válida en %s: %s",
                                        ecgFile.string().c_str(), record.recordingDateTime.str().c_str());
        record.recordingDateTime = kPlaceholderRecordingStart;
    }
    const long long channels = platform::scanInt(record.ECGChannels);
    const long long rate = platform::scanInt(record.ECGSamplingRate);
    if (channels < 1 || channels > signal::TSignal::kMaxChannels || rate < signal::kLowestRecordingRateHz ||
        rate > signal::kHighestRecordingRateHz) {
        throw platform::ZazudiError(invalid, ecgFile.string() + ": canales \"" + record.ECGChannels.str() +
                                                 "\", frecuencia \"" + record.ECGSamplingRate.str() + "\"");
    }
    input.source = std::make_unique<signal::TRawFileSource>(ecgFile, static_cast<int>(channels), static_cast<int>(rate),
                                                            static_cast<int>(database::kEcgHeaderBytes));
    return input;
}

} // namespace zazudi::workflow
