/*
 * Gathers a RecordingInput, the source of samples with its study, patient and device records, from
 * a memory card or a recording file, and turns one into a stored study. memoryCardInput and
 * recordingFileInput fill the whole input, and both reject a recording too short to analyse before
 * they make its source. createRecordedStudy stores the records but leaves input.source alone, for
 * its caller to hand to the acquisition. The format, channel name and device data helpers also
 * serve a road that puts its input together itself.
 */
#include "workflow/RecordingInput.h"

#include <algorithm>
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

// Stands in for an unusable recording start: midnight of 1 January 2001, which itself passes
// isValidDateTime.
constexpr const char* kPlaceholderRecordingStart = "20010101000000";

std::string dateTimeText(const platform::LocalDateTime& t) {
    return platform::formatC("%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

struct DateTimeFields {
    int year, month, day, hour, minute, second;
};

// The six numbers of a "yyyymmddhhnnss" text; nothing unless all fourteen characters are digits.
std::optional<DateTimeFields> readDateTime(std::string_view text) {
    // Only the shape is checked, so "20241399000000" is read as month 13, day 99; isValidDateTime
    // judges the ranges. Fixed widths also make sure that no field can be negative.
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
    // These limits come before the calendar check, which then only has to settle the length of the
    // month: "20230229120000" passes here but fails date.ok(), as 2023 is no leap year.
    if (!t || t->year < 1 || t->month < 1 || t->month > 12 || t->day < 1) return false;
    const std::chrono::year_month_day date{std::chrono::year(t->year), std::chrono::month(static_cast<unsigned>(t->month)),
                                           std::chrono::day(static_cast<unsigned>(t->day))};
    return date.ok() && t->hour <= 23 && t->minute <= 59 && t->second <= 59;
}

// "%.2f" of a gain, a point as its decimal separator.
std::string gainText(double millivolts) { return platform::formatFixed(millivolts, 2); }

void logStep(const char* text) { log::Traza::getInstance().printText(log::modules::GUI, text); }

// Settings number the leads from 1 while channel counts from 0: channel 0 reads
// "adquisition/lead1" and, when that is empty, becomes "Canal 1" in the interface language.
std::string channelName(const database::TZazudiDatabase& database, int channel) {
    std::string name = database.getConfigValue("adquisition/lead" + platform::formatInt(channel + 1));
    if (!name.empty()) return name;
    const std::string format = platform::tr("Canal %i");
    const std::size_t marker = format.find("%i");
    name = format;
    // A translation without the "%i" marker is used as it stands, with no number.
    if (marker != std::string::npos) name.replace(marker, 2, platform::formatInt(channel + 1));
    return name;
}

} // namespace

void requireAnalysableLength(const std::filesystem::path& file, double durationS) {
    if (durationS >= kShortestAnalysedS) return;
    // The log keeps milliseconds while the message below cuts to whole seconds, so 59.9 s is shown
    // as 59. A negative duration is shown as 0.
    log::Traza::getInstance().print(log::modules::GUI, "Grabación demasiado corta: %s, %.3f s", file.string().c_str(),
                                    durationS);
    throw platform::ZazudiError(
        platform::trWith("La grabación %s dura %s segundos: se necesitan al menos %s segundos de ECG para analizarla.",
                         {file.string(), platform::formatInt(static_cast<long long>(std::max(durationS, 0.0))),
                          platform::formatInt(static_cast<long long>(kShortestAnalysedS))}));
}

CardHeader readCardHeader(const std::string& fallbackStart) {
    const signal::TMemoryCardZazudiDevice device;
    // Checked before any field is read: a card with too short a recording throws, and the caller
    // gets no header at all.
    requireAnalysableLength(device.getFileName(), device.getRecordingDuration());
    CardHeader header;
    // The card's start is taken if it is fourteen digits, otherwise the caller's text is used.
    header.recordingStart = readDateTime(device.getStartDate()) ? device.getStartDate() : fallbackStart;
    header.recordingLength = device.getProperty("recording_length");
    header.batteryLoad = device.getProperty("battery_load");
    header.batteryExhausted = device.isRecordingStopped();
    header.batteryEventTimeS = device.getBatteryWarningTime();
    return header;
}

std::optional<std::string> batteryWarning(bool exhausted, double eventTimeS) {
    // An exhausted battery warns even without an event time; a battery that is merely low needs a
    // time above zero.
    if (!exhausted && !(eventTimeS > 0.0)) return std::nullopt;
    // Seconds are cut to whole minutes, then split: 5000 s gives 83 minutes, shown as "1:23".
    const long long minutes = static_cast<long long>(eventTimeS / 60.0);
    // The hours and the two-digit minutes take the place of the catalogue text's "%i:%2.2i".
    const std::string time = platform::formatC("%lld:%02lld", minutes / 60, minutes % 60);
    const std::string format =
        exhausted ? platform::tr("ADVERTENCIA: la grabación se detuvo a las %i:%2.2i horas\npor haberse agotado la batería.")
                  : platform::tr("ADVERTENCIA: la carga de la batería es reducida\n(1.4V a las %i:%2.2i horas de grabación).");
    std::string text = format;
    const std::size_t marker = text.find("%i:%2.2i");
    // The 8 is the length of "%i:%2.2i". A translation without that marker is shown without the
    // time.
    if (marker != std::string::npos) text.replace(marker, 8, time);
    return text;
}

void completeRecordingFormat(const database::TZazudiDatabase& database, const signal::TSource& source,
                             database::StudyData& record) {
    // The recording is stored as one signed byte per sample; recordingFileInput counts on this
    // when it works out a duration from the file size.
    record.ECGSampleFormat = "signed char";
    record.ECGChannels = platform::formatInt(source.getChannelCount());
    record.ECGSamplingRate = platform::formatInt(source.getSamplingRate());
    record.ECGResolution = platform::formatInt(source.getResolution());
    // A gain set by the user replaces the source's range with a symmetric one: a gain of 5 gives
    // "-5.00" and "5.00". Without it the source's own minimum and maximum are kept, which need not
    // be symmetric.
    if (platform::scanInt(database.getConfigValue("adquisition/userDefinedECGGain")) != 0) {
        const double gain = platform::scanDecimal(database.getConfigValue("adquisition/ECGGain"));
        record.ECGGainMin = gainText(-gain);
        record.ECGGainMax = gainText(gain);
    } else {
        record.ECGGainMin = gainText(source.getMinValue());
        record.ECGGainMax = gainText(source.getMaxValue());
    }
}

std::string settingsChannelNames(const database::TZazudiDatabase& database) {
    // The recorder has three leads.
    return "0=" + channelName(database, 0) + ";1=" + channelName(database, 1) + ";2=" + channelName(database, 2);
}

study::TZazudiStudy::TextMap cardDeviceData(const signal::TSource& source) {
    study::TZazudiStudy::TextMap data;
    // Each listed key gets an entry holding whatever text the source gives for it.
    for (const std::string_view key : kCardDeviceKeys) data.insert_or_assign(std::string(key), source.getProperty(key));
    return data;
}

RecordingInput memoryCardInput(const database::TZazudiDatabase& database) {
    RecordingInput input;
    // Reading the header first lets a short recording fail before the source is made. The current
    // time is the fallback start, so recordingStartReplaced is not set on this path. The patient
    // keeps its default values.
    const CardHeader header = readCardHeader(dateTimeText(platform::localNow()));
    input.source = std::make_unique<signal::TMemoryCardSource>();
    input.study.studyDateTime = dateTimeText(platform::localNow());
    input.study.recordingDateTime = header.recordingStart;
    completeRecordingFormat(database, *input.source, input.study);
    input.study.ECGChannelNames = settingsChannelNames(database);
    input.deviceData = cardDeviceData(*input.source);
    return input;
}

RecordingInput recordingFileInput(const std::filesystem::path& ecgFile) {
    const std::string invalid = platform::tr("Los datos del estudio seleccionado no son válidos");
    RecordingInput input;
    // Each refusal names the file and why: the user sees the detail, not only the log.
    const std::uint64_t size = platform::BinaryFile(ecgFile, platform::BinaryFile::Mode::ReadOnly).size();
    // Besides the clear message, this guards the duration below: size is unsigned, and subtracting
    // the header from a smaller file would wrap around to a huge number.
    if (size < database::kEcgHeaderBytes) {
        throw RecordingRefused(
            invalid, platform::trWith("%s: %s bytes, menos que su cabecera de %s",
                                      {ecgFile.string(), platform::formatInt(static_cast<long long>(size)),
                                       platform::formatInt(static_cast<long long>(database::kEcgHeaderBytes))}));
    }
    if (!database::readEcgHeader(ecgFile, input.study, input.patient)) {
        throw RecordingRefused(invalid, platform::trWith("%s: cabecera ilegible", {ecgFile.string()}));
    }
    // A temporary study, used only to receive the application part of the header; its two maps are
    // moved out and the rest is dropped.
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
        // An unusable start does not refuse the file: it gets the placeholder, and the flag makes
        // the import warn the user to enter the date by hand.
        record.recordingDateTime = kPlaceholderRecordingStart;
        input.recordingStartReplaced = true;
    }
    // Read as long long and checked before use, so the division by channels and rate cannot be by
    // zero and the later casts to int cannot lose digits.
    const long long channels = platform::scanInt(record.ECGChannels);
    const long long rate = platform::scanInt(record.ECGSamplingRate);
    if (channels < 1 || channels > signal::TSignal::kMaxChannels || rate < signal::kLowestRecordingRateHz ||
        rate > signal::kHighestRecordingRateHz) {
        throw RecordingRefused(invalid, platform::trWith("%s: canales \"%s\", frecuencia \"%s\"",
                                                              {ecgFile.string(), record.ECGChannels.str(),
                                                               record.ECGSamplingRate.str()}));
    }
    // One byte per sample, so the bytes after the header divided by the channels are frames, and
    // frames divided by the rate are seconds. The first division drops a partial frame: 100 bytes
    // over 3 channels count as 33 frames.
    requireAnalysableLength(ecgFile, static_cast<double>((size - database::kEcgHeaderBytes) /
                                                         static_cast<std::uint64_t>(channels)) /
                                         static_cast<double>(rate));
    input.source = std::make_unique<signal::TRawFileSource>(ecgFile, static_cast<int>(channels), static_cast<int>(rate),
                                                            static_cast<int>(database::kEcgHeaderBytes));
    return input;
}

// Stores the patient first, then the study, and returns the study for the caller to pass to its
// chain or discard. input.study.patientId is updated too, so the caller's record agrees with the
// stored one.
study::TZazudiStudy* createRecordedStudy(database::TZazudiDatabase& database, RecordingInput& input) {
    logStep("Crear estudio");
    database.addPatient(input.patient);
    study::TZazudiStudy* study = database.createStudy(input.study);
    try {
        // The patient was numbered with the number the study then got.
        input.study.patientId = study->studyID;
        study->patientID = study->studyID;
        logStep("Asignar datos del dispositivo");
        // Values from the input win over entries the new study already has under the same key; its
        // other entries stay.
        for (const auto& [key, value] : input.deviceData) study->deviceProperties.insert_or_assign(key, value);
        for (const auto& [key, value] : input.analysisParams) study->analysisParams.insert_or_assign(key, value);
        logStep("Guardar la información del archivo");
        database.saveStudy(*study);
    } catch (...) {
        // A study that could not be stored holds nothing to keep.
        discardStudyQuietly(database, study);
        throw;
    }
    return study;
}

void discardStudyQuietly(database::TZazudiDatabase& database, study::TZazudiStudy* study) noexcept {
    // Copied before the removal, because the handlers still need the number after the study has
    // been handed to discardStudy.
    const std::int32_t studyId = study->studyID;
    try {
        database.discardStudy(study);
    } catch (const std::exception& error) {
        log::Traza::getInstance().print(log::modules::GUI, "No se pudo eliminar el estudio %d: %s", studyId,
                                        error.what());
    } catch (...) {
        log::Traza::getInstance().print(log::modules::GUI, "No se pudo eliminar el estudio %d", studyId);
    }
}

// Gives the signal the version found in the device properties, falling back to "1" when the signal
// rejects it. The fallback goes to the signal alone: the stored property keeps its text, so
// recorderVersion still returns that.
void applyRecorderVersion(study::TZazudiStudy& study) {
    try {
        // Unlike the lookup in recorderVersion, the square brackets add an empty "version" entry
        // when the study has none.
        study.signal->setDeviceVersion(study.deviceProperties["version"]);
    } catch (const std::exception&) {
        logStep("Catch error 1: setPacemakerThreshold");
        study.signal->setDeviceVersion("1");
    }
}

} // namespace zazudi::workflow
