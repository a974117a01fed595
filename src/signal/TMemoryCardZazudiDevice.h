#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "signal/TRecordingFormat.h"

namespace zazudi::signal {

// The recorder's memory card: the file "ZAZUDI.ECG" in the root folder of a removable drive.
//
//   bytes 0 .. 159      header: 14 text fields of fixed width (7-bit characters, top bit cleared)
//   bytes 512 .. 5631   event table: 1280 little-endian 32-bit entries, kind in bits 28-31 and
//                       the frame number in bits 0-27; 0xFFFFFFFF is empty; bit 31 clear is a
//                       patient event, kind 0xC or 0xD the stop of a recording whose battery
//                       was exhausted, any other kind with bit 31 set a low-battery mark
//   bytes 5632 ..       frames of 3 one-byte samples at the header's rate
//
// A device reads everything once, when it is made, and keeps no file open; getEvents and
// deleteRecording open the card file again by its name. Every log line goes to the module "ADQ".
class TMemoryCardZazudiDevice {
public:
    static constexpr const char* kCardFileName = "ZAZUDI.ECG";
    static constexpr int kHeaderSize = 512;
    static constexpr int kEventTableOffset = 512;
    static constexpr int kEventCount = 1280;
    static constexpr int kDataOffset = 5632;
    // The refusals of a card file that no recorder wrote (Spanish source texts, thrown translated).
    static constexpr const char* kNotARecorderCard = "El archivo de la tarjeta no es una grabación del grabador Zazudi.";
    static constexpr const char* kRateNotRecordable =
        "La frecuencia de muestreo de la grabación no es una que el grabador pueda registrar.";
    static constexpr const char* kIncompleteRecording =
        "La grabación de la tarjeta de memoria está incompleta: el archivo %s tiene %s bytes, menos que el "
        "encabezado del grabador.";

    // Searches the removable drives in order for the first one whose card file holds a recording
    // (a file shorter than the sample area's offset holds none), then reads its header, format,
    // start, duration and battery state. Throws the translation of "No se encontró ningún
    // dispositivo removible o tarjeta de memoria con grabación Zazudi." when no drive holds one
    // (its detail says why a card file found was refused), that of kIncompleteRecording when the
    // only card files found are shorter than the sample area's offset, and the drives' own error (the
    // mount table's file and why) when the drives cannot be listed. The card file found must be a recorder's: a header field
    // that is no printable text, or a sampling rate that is not decimal digits, throws the
    // translation of kNotARecorderCard; a rate outside kLowestRecordingRateHz ..
    // kHighestRecordingRateHz that of kRateNotRecordable. A rate of blanks or 0 is the recorder's 250.
    TMemoryCardZazudiDevice();

    const std::filesystem::path& getFileName() const noexcept { return fileName_; }
    void getFormat(TRecordingFormat& out) const { out = format_; }
    // The value of a header field, "device_type" ("memory card") or "recording_length"
    // ("%d:%2.2d horas"); the empty text for any other key.
    std::string getProperty(std::string_view key) const;

    // The card file's creation time in local time, "yyyymmddhhnnss"; empty when unknown.
    const std::string& getStartDate() const noexcept { return startDate_; }
    // Whole seconds of recording in the file.
    double getRecordingDuration() const noexcept { return recordingDuration_; }
    // Seconds from the start to the first low-battery or stop mark; 0 when there is none.
    double getBatteryWarningTime() const noexcept { return batteryWarningTime_; }
    // The recording stopped because the battery was exhausted.
    bool isRecordingStopped() const noexcept { return recordingStopped_; }

    int getMaxEventCount() const noexcept { return kEventCount; }
    // Fills times (getMaxEventCount values) with the seconds of the patient events, in table
    // order, and returns their number; -1 when the card file cannot be read.
    int getEvents(double times[]) const;
    // Deletes the card file; false when it could not be deleted.
    bool deleteRecording();

private:
    // Logs the refusal and throws the translation of text, the card file and the reason as detail.
    [[noreturn]] void refuse(const char* text, const std::string& reason) const;
    void readHeader(const std::string& header);
    void findStartAndDuration(std::uint64_t fileSize);
    // The battery scan of the event table.
    void findRecordingEnd();
    // The event table of the card file, empty entries where the file is short; false when the
    // file cannot be read.
    bool readEventTable(std::uint32_t (&entries)[kEventCount]) const;
    double secondsOf(std::uint32_t entry) const;

    std::filesystem::path fileName_;
    TRecordingFormat format_;
    std::map<std::string, std::string, std::less<>> properties_;
    std::string startDate_;
    double recordingDuration_ = 0.0;
    double batteryWarningTime_ = 0.0;
    bool recordingStopped_ = false;
};

} // namespace zazudi::signal
