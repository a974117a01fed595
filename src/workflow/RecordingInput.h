#pragma once

#include <filesystem>
#include <memory>

#include "database/PatientData.h"
#include "database/StudyData.h"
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
};

// The recorder's memory card, found among the removable drives, as the new-study road takes it
// without its dialogs: the recording start from the card file's creation time (now when unknown),
// the study made now, the recording format from the card, the amplitude range from the card or
// from the user-defined gain of the settings, the channel names from the settings ("Canal 1" ...
// when empty) and the card header's fourteen recorder values. The patient record is empty. The
// card device's errors reach the caller.
RecordingInput memoryCardInput(const database::TZazudiDatabase& database);

// A recording file (".ecg": its XML header in the first 4096 bytes, then the frames), as the import
// takes it: the study and patient records, the recorder values and the analysis parameters of its
// header. A recording start that is no valid date and time becomes "20010101000000" (logged). A
// file shorter than its header, a header that is not well-formed, or one whose channel count (1 to
// 4) or rate (one a recorder records, kLowestRecordingRateHz to kHighestRecordingRateHz) is not
// usable, throws the translation of "Los datos del estudio seleccionado no son válidos", its detail
// the file and the reason; a file that cannot be opened, the file layer's error.
RecordingInput recordingFileInput(const std::filesystem::path& ecgFile);

} // namespace zazudi::workflow
