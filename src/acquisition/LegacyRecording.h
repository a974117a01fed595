#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "workflow/RecordingInput.h"

namespace zazudi::acquisition {

struct LegacyHeader;

// One recording of a folder as the earlier-generation import lists it.
struct LegacyListRow {
    std::string fileName;  // as the folder holds it
    std::string patient;   // the header's patient name without leading and trailing blanks
    std::string recorded;  // the header's date, a blank and its time, as written
};

// Every regular file of the folder whose header can be read (any file of the folder may be a
// recording: they carry no mark), by name. A folder that does not exist, or cannot be read, lists
// nothing.
std::vector<LegacyListRow> listLegacyRecordings(const std::filesystem::path& folder);

// The recording start of a header's "dd-mm-yyyy" date and "hh:mm" time as a study keeps it,
// "yyyymmddhhnn00". Each part is taken as sscanf's "%2s-%2s-%4s" and "%2s:%2s" take them: blanks
// before a part skipped, up to its width of characters that are not blanks, and a part after a
// separator that does not match stays empty. Valid only when the text names a real date and time.
struct LegacyRecordingStart {
    std::string text;
    bool valid = false;
};
LegacyRecordingStart composeRecordingStart(std::string_view date, std::string_view time);

// What the import makes of an earlier-generation recording: the patient (name, address, city,
// telephone, hospital record, sex) and the study (age, weight, institution, physician, the
// recording start, made now, the format "signed char", 100 Hz, 3 channels, 8 bits, "-4" to "+4")
// from its header, and its frames from byte 2700 as the source. A recording start that is not a
// valid date and time is "20010101000000", marked as replaced. A file that cannot be opened or
// read throws the translation of "No se pudo abrir el archivo".
workflow::RecordingInput legacyRecordingInput(const std::filesystem::path& file);

} // namespace zazudi::acquisition
