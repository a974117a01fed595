#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zazudi::acquisition {

// One recording file as the import dialog lists it.
struct RecordingFileRow {
    std::string fileName;  // without its folder
    std::string patient;   // the name, a blank and the surname; either may be missing
    std::string recorded;  // the recording start in the user's short date and time; empty when invalid
};

// Whether the name ends in ".ecg", in any case (recorder cards hold ".ECG").
bool isRecordingFileName(const std::filesystem::path& file);

// The row of one file: nothing unless its header is well-formed XML whose root is "zazudiFile",
// and nothing when it cannot be read.
std::optional<RecordingFileRow> recordingFileRow(const std::filesystem::path& file);

// The recording files of the folder (not of its sub-folders), in the order the file system gives
// them. A folder that does not exist or cannot be read lists nothing.
std::vector<RecordingFileRow> listRecordingFiles(const std::filesystem::path& folder);

// What the database imports for the row of an exported study's recording: the file's path without
// its extension, standing for every file of the study.
std::filesystem::path exportedStudyBase(const std::filesystem::path& ecgFile);

} // namespace zazudi::acquisition
