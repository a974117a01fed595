#include "signal/TMemoryCardZazudiDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "log/Traza.h"
#include "platform/Clock.h"
#include "platform/FileIO.h"
#include "platform/FileTimes.h"
#include "platform/LittleEndian.h"
#include "platform/Numbers.h"
#include "platform/RemovableDrives.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"

namespace zazudi::signal {
namespace {

struct HeaderField {
    const char* key;
    int offset;
    int width;
};

// Back to back from byte 0.
constexpr HeaderField kHeaderFields[] = {
    {"version", 0, 4},          {"sampling_rate", 4, 6},   {"channel_count", 10, 4}, {"bits_per_sample", 14, 4},
    {"resolution", 18, 4},      {"rf", 22, 4},             {"gain", 26, 4},          {"date", 30, 11},
    {"serial_number", 41, 10},  {"model", 51, 6},          {"comments", 57, 76},     {"checksum", 133, 11},
    {"battery_factor", 144, 8}, {"battery_load", 152, 8},
};

constexpr std::uint32_t kEmptyEntry = 0xFFFFFFFFu;
constexpr std::uint32_t kFrameMask = 0x0FFFFFFFu;
constexpr std::uint32_t kBatteryBit = 0x80000000u;
constexpr double kDefaultGain = 2.0;

// The recorder's 7-bit text: every byte's top bit cleared, ended by the first byte that is then 0
// (0x00 or 0x80) or by the field's width. Blanks stay.
std::string fieldText(const std::string& header, const HeaderField& field) {
    std::string text;
    for (int i = 0; i < field.width; ++i) {
        const char c = static_cast<char>(static_cast<unsigned char>(header[field.offset + i]) & 0x7F);
        if (c == 0) break;
        text += c;
    }
    return text;
}

void logAdq(const char* text) { log::Traza::getInstance().print(log::modules::ADQ, "%s", text); }

// The recorder writes every field as printable 7-bit text, blanks included. A control character
// means that the file is no recorder's card (another file under the card's name, or a damaged
// one), and its bytes must not become a study.
bool isRecorderText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The rate as the recorder writes it: decimal digits between blanks; 0 when the field is blank or
// zero (the recorder gave none). No value when the field holds anything else.
std::optional<int> recorderRate(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    const std::string_view digits = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // The field is 6 characters wide: the value fits an int.
    return static_cast<int>(platform::scanInt(digits));
}

} // namespace

TMemoryCardZazudiDevice::TMemoryCardZazudiDevice() {
    std::vector<std::filesystem::path> roots;
    try {
        roots = platform::removableDrives().roots();
    } catch (const platform::ZazudiError&) {
        // The drives' own error names the mount table and why it could not be read, which the user
        // is told; a text of the Windows call the design names would tell them nothing.
        logAdq("Error intentando enumerar las unidades de disco de la PC");
        throw;
    }
    std::optional<platform::BinaryFile> card;
    // Why the last card file found holds no recording, for the error: a card file that is there but
    // refused is no missing card.
    std::string refusal;
    // A card file cut short is what the user must hear of: the recorder stopped while writing, or
    // the card was pulled out; "no card" would send them looking for another one.
    std::optional<platform::ZazudiError> incomplete;
    for (const std::filesystem::path& root : roots) {
        logAdq("Unidad removible encontrada");
        const auto file = platform::findFileIgnoringCase(root, kCardFileName);
        if (!file) continue;
        try {
            platform::BinaryFile candidate(*file, platform::BinaryFile::Mode::ReadOnly);
            // Without its whole event table the file holds no recording: its duration would be
            // negative (the recorder was stopped while writing, or the card was cut short).
            if (candidate.size() < static_cast<std::uint64_t>(kDataOffset)) {
                log::Traza::getInstance().print(log::modules::ADQ, "Archivo de grabación incompleto: %s",
                                                file->c_str());
                refusal = platform::trWith(
                    "%s: archivo de grabación incompleto (%s bytes; las muestras empiezan en el byte %s)",
                    {file->string(), platform::formatInt(static_cast<long long>(candidate.size())),
                     platform::formatInt(kDataOffset)});
                incomplete.emplace(platform::trWith(kIncompleteRecording,
                                                    {file->string(), platform::formatInt(static_cast<long long>(
                                                                         candidate.size()))}),
                                   refusal);
                continue;
            }
            fileName_ = *file;
            card = std::move(candidate);
            break;
        } catch (const platform::ZazudiError& error) {
            // A drive without a medium or a file that cannot be read: the next drive.
            refusal = error.detail().empty() ? file->string() + ": " + error.what() : error.detail();
        }
    }
    if (!card && incomplete) throw *incomplete;
    if (!card) {
        logAdq("Error. No se encontró ningún dispositivo removible o tarjeta de memoria con grabación de Zazudi");
        throw platform::ZazudiError(
            platform::tr("No se encontró ningún dispositivo removible o tarjeta de memoria con grabación Zazudi."),
            refusal);
    }
    properties_["device_type"] = "memory card";
    std::string header(kHeaderSize, '\0');
    card->readAt(0, header.data(), header.size());
    readHeader(header);
    const std::uint64_t fileSize = card->size();
    card.reset();
    findStartAndDuration(fileSize);
    findRecordingEnd();
}

void TMemoryCardZazudiDevice::refuse(const char* text, const std::string& reason) const {
    log::Traza::getInstance().print(log::modules::ADQ, "Tarjeta rechazada: %s: %s", fileName_.c_str(), reason.c_str());
    throw platform::ZazudiError(platform::tr(text), fileName_.string() + ": " + reason);
}

void TMemoryCardZazudiDevice::readHeader(const std::string& header) {
    for (const HeaderField& field : kHeaderFields) {
        std::string text = fieldText(header, field);
        if (!isRecorderText(text)) {
            refuse(kNotARecorderCard, std::string("the header field \"") + field.key + "\" is not text");
        }
        properties_[field.key] = std::move(text);
    }
    const std::string& rateText = properties_["sampling_rate"];
    const std::optional<int> rate = recorderRate(rateText);
    if (!rate) refuse(kNotARecorderCard, "the sampling rate \"" + rateText + "\" is not a number");
    if (*rate != 0) {
        if (*rate < kLowestRecordingRateHz || *rate > kHighestRecordingRateHz) {
            refuse(kRateNotRecordable, platform::formatC("%d frames per second; the recorder records %d to %d", *rate,
                                                         kLowestRecordingRateHz, kHighestRecordingRateHz));
        }
        format_.samplingRate = *rate;
    }
    // As sscanf "%lf" reads it: leading number, rest ignored, 0 when there is none.
    double gain = platform::scanDouble(properties_["gain"]);
    if (!(gain > 0.0) || !std::isfinite(gain)) gain = kDefaultGain;
    format_.minValue = -gain;
    format_.maxValue = gain;
}

void TMemoryCardZazudiDevice::findStartAndDuration(std::uint64_t fileSize) {
    const std::uint64_t bytesPerSecond = static_cast<std::uint64_t>(format_.channelCount) *
                                         static_cast<std::uint64_t>(format_.samplingRate) *
                                         static_cast<std::uint64_t>(format_.bytesPerSample);
    recordingDuration_ = static_cast<double>((fileSize - kDataOffset) / bytesPerSecond);
    const int minutes = static_cast<int>(recordingDuration_ / 60);
    properties_["recording_length"] = platform::formatC("%d:%2.2d horas", minutes / 60, minutes % 60);

    const auto created = platform::fileCreationTime(fileName_);
    if (!created) return;
    std::chrono::system_clock::time_point start = created->time;
    if (created->isBirthTime) {
        logAdq("Inicio de la grabación: fecha de creación del archivo");
    } else {
        // The recorder writes until the recording ends, so the last change less the duration is
        // where it began.
        start -= std::chrono::seconds(static_cast<long long>(recordingDuration_));
        logAdq("Inicio de la grabación: fecha de modificación del archivo menos la duración "
               "(el sistema de archivos no guarda la fecha de creación)");
    }
    const platform::LocalDateTime local = platform::toLocal(start);
    startDate_ = platform::formatC("%4.4i%2.2i%2.2i%2.2i%2.2i%2.2i", local.year, local.month, local.day, local.hour,
                                   local.minute, local.second);
}

double TMemoryCardZazudiDevice::secondsOf(std::uint32_t entry) const {
    return static_cast<double>(entry & kFrameMask) / format_.samplingRate;
}

bool TMemoryCardZazudiDevice::readEventTable(std::uint32_t (&entries)[kEventCount]) const {
    std::string table(kEventCount * 4, '\xFF');
    try {
        const platform::BinaryFile file(fileName_, platform::BinaryFile::Mode::ReadOnly);
        file.readAt(kEventTableOffset, table.data(), table.size());
    } catch (const platform::ZazudiError&) {
        return false;
    }
    for (int i = 0; i < kEventCount; ++i) entries[i] = platform::getUInt32(table.data() + 4 * i);
    return true;
}

void TMemoryCardZazudiDevice::findRecordingEnd() {
    batteryWarningTime_ = 0.0;
    recordingStopped_ = false;
    std::uint32_t entries[kEventCount];
    if (!readEventTable(entries)) return;
    for (const std::uint32_t entry : entries) {
        if (entry == kEmptyEntry || (entry & kBatteryBit) == 0) continue;
        // A mark at frame 0 leaves the time unset, so a later mark still sets it.
        if (batteryWarningTime_ == 0.0) batteryWarningTime_ = secondsOf(entry);
        const std::uint32_t kind = entry >> 28;
        if (kind == 0xC || kind == 0xD) {
            recordingStopped_ = true;
            break;
        }
    }
}

int TMemoryCardZazudiDevice::getEvents(double times[]) const {
    std::uint32_t entries[kEventCount];
    // An unreadable table is told apart from a table without patient events, so that a download
    // is not reported as done when nothing could be read.
    if (!readEventTable(entries)) return -1;
    int count = 0;
    for (const std::uint32_t entry : entries) {
        if (entry != kEmptyEntry && (entry & kBatteryBit) == 0) times[count++] = secondsOf(entry);
    }
    log::Traza::getInstance().print(log::modules::ADQ, "Obteniendo lista de eventos. %d eventos encontrados", count);
    return count;
}

bool TMemoryCardZazudiDevice::deleteRecording() {
    log::Traza::getInstance().print(log::modules::ADQ, "Borrando la grabación:[%s]", fileName_.c_str());
    std::error_code error;
    return platform::removeFile(fileName_, error) && !error;
}

std::string TMemoryCardZazudiDevice::getProperty(std::string_view key) const {
    const auto found = properties_.find(key);
    return found == properties_.end() ? std::string() : found->second;
}

} // namespace zazudi::signal
