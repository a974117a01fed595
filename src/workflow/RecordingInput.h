#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "database/PatientData.h"
#include "database/StudyData.h"
#include "platform/ZazudiError.h"
#include "signal/TSource.h"
#include "study/TZazudiStudy.h"

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::workflow {

// What a new study is made from: the recording source to copy, the study and patient records to
// create it with, and the recorder data (and, for a recording file, the analysis parameters) that
// the study keeps. The records are as the study-data stage leaves them; the database numbers them.
struct RecordingInput {
    std::unique_ptr<signal::TSource> source;
    database::StudyData study;
    database::PatientData patient;
    study::TZazudiStudy::TextMap deviceData;
    study::TZazudiStudy::TextMap analysisParams;
    // The recording start read was no valid date and time and the record holds "20010101000000":
    // the user is to enter it once the study is made.
    bool recordingStartReplaced = false;
};

// What the card stage reads of the recorder's memory card.
struct CardHeader {
    std::string recordingStart;  // "yyyymmddhhnnss" of the card file's creation, else the fallback
    std::string recordingLength;  // the header's "recording_length"
    std::string batteryLoad;      // the header's "battery_load"
    bool batteryExhausted = false;  // the recording stopped for want of battery
    double batteryEventTimeS = 0.0;  // the first low-battery or stop mark, s from the start; 0 for none
};

// The shortest recording a new study is made of: fewer seconds hold too few beats for a rhythm,
// and a study of them would open as processed with nothing in it.
inline constexpr double kShortestAnalysedS = 10.0;

// Throws, translated, that the recording `file` lasts too little to analyse when durationS is below
// kShortestAnalysedS; the message names the file and its length.
void requireAnalysableLength(const std::filesystem::path& file, double durationS);

// Finds the card among the removable drives and reads its header; the device's errors (no card, a
// file no recorder wrote) reach the caller, and so does a recording too short to analyse. The card
// is not held open afterwards.
CardHeader readCardHeader(const std::string& fallbackStart);

// The warning a card's battery marks call for, translated, with the hours and minutes of the mark
// ("1:30"); nothing when the recording neither stopped nor ran low.
std::optional<std::string> batteryWarning(bool exhausted, double eventTimeS);

// The recording format of a new study's record from the source: sample format, channels, rate,
// resolution, and the amplitude range from the source or from the user-defined gain of the
// settings ("%.2f", a point as its decimal separator).
void completeRecordingFormat(const database::TZazudiDatabase& database, const signal::TSource& source,
                             database::StudyData& record);
// The record's channel names from the settings ("Canal 1" ... when empty): always three entries,
// "0=...;1=...;2=...", whatever the channel count.
std::string settingsChannelNames(const database::TZazudiDatabase& database);
// The card header's fourteen recorder values, empty for those the source does not know.
study::TZazudiStudy::TextMap cardDeviceData(const signal::TSource& source);

// The recorder's memory card, found among the removable drives, as the new-study road takes it
// without its dialogs: the recording start from the card file's creation time (now when unknown),
// the study made now, the recording format from the card, the amplitude range from the card or
// from the user-defined gain of the settings, the channel names from the settings ("Canal 1" ...
// when empty) and the card header's fourteen recorder values. The patient record is empty. The
// card device's errors reach the caller.
RecordingInput memoryCardInput(const database::TZazudiDatabase& database);

// A recording file refused as input. Its detail, unlike a file layer's, is for the user: it names
// the file and says why, in the user's language, and goes into the message beside the title.
class RecordingRefused : public platform::ZazudiError {
public:
    using ZazudiError::ZazudiError;
};

// A recording file (".ecg": its XML header in the first 4096 bytes, then the frames), as the import
// takes it: the study and patient records, the recorder values and the analysis parameters of its
// header. A recording start that is no valid date and time becomes "20010101000000" (logged and
// marked in recordingStartReplaced). A
// file shorter than its header, a header that is not well-formed, or one whose channel count (1 to
// 4) or rate (one a recorder records, kLowestRecordingRateHz to kHighestRecordingRateHz) is not
// usable, throws RecordingRefused: the translation of "Los datos del estudio seleccionado no son
// válidos", its detail
// the file and the reason; a file that cannot be opened, the file layer's error; one whose frames
// last too little, requireAnalysableLength's error.
RecordingInput recordingFileInput(const std::filesystem::path& ecgFile);

// Creates the study of the input: its patient record first (numbered with the number the study
// then gets), the study from its record, both numbers made the study's, the recorder values and
// analysis parameters copied in, and the study saved; logs each step. The new study is open,
// "NEW_STUDY". A failed creation leaves nothing of the study: neither its files nor its records.
study::TZazudiStudy* createRecordedStudy(database::TZazudiDatabase& database, RecordingInput& input);

// Removes a study whose creation or acquisition failed, with its files and its patient; a failure
// of the removal is logged, never thrown.
void discardStudyQuietly(database::TZazudiDatabase& database, study::TZazudiStudy* study) noexcept;

// Sets the pacemaker mark of the study's signal from its recorder version; a version the signal
// refuses means no mark (logged).
void applyRecorderVersion(study::TZazudiStudy& study);

} // namespace zazudi::workflow
