#include "acquisition/LegacyRecording.h"

#include <algorithm>
#include <initializer_list>
#include <system_error>

#include "acquisition/LegacyHeader.h"
#include "platform/Clock.h"
#include "platform/FormatDateTime.h"
#include "platform/Numbers.h"
#include "platform/TDateTime.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "signal/TRawFileSource.h"

namespace zazudi::acquisition {
namespace {

constexpr const char* kPlaceholderRecordingStart = "20010101000000";

// The white space of the C library's "%s" in the C locale.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The parts of a text as sscanf takes "%Ns<separator>%Ns<separator>...": each part skips the blanks
// before it and takes up to its width of characters that are not blanks; when the separator after a
// part is missing, or no character is left for a part, the parts after it stay empty.
std::vector<std::string> scanParts(std::string_view text, char separator, std::initializer_list<std::size_t> widths) {
    std::vector<std::string> parts(widths.size());
    std::size_t at = 0;
    std::size_t index = 0;
    for (const std::size_t width : widths) {
        if (index > 0) {
            if (at >= text.size() || text[at] != separator) break;
            ++at;
        }
        while (at < text.size() && isBlank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && at - start < width && !isBlank(text[at])) ++at;
        if (at == start) break;
        parts[index++] = std::string(text.substr(start, at - start));
    }
    return parts;
}

// Blanks are the characters up to the space, as the listing's trim takes them.
std::string trimmed(const std::string& text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(first), blank).base();
    return std::string(first, last);
}

std::string nowText() {
    const platform::LocalDateTime t = platform::localNow();
    return platform::formatDateTime(
        "yyyymmddhhnnss", platform::encodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second, 0));
}

} // namespace

std::vector<LegacyListRow> listLegacyRecordings(const std::filesystem::path& folder) {
    std::vector<LegacyListRow> rows;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return rows;
    for (const std::filesystem::directory_entry& entry : entries) {
        std::error_code typeError;
        // Folders, devices, pipes and sockets are no recordings (a pipe would hang the read).
        if (!entry.is_regular_file(typeError)) continue;
        LegacyHeader header;
        if (!readLegacyHeader(entry.path(), header)) continue;
        rows.push_back({entry.path().filename().string(), trimmed(legacyText(header.patientName)),
                        legacyText(header.recordingDate) + " " + legacyText(header.recordingTime)});
    }
    // The order the user finds the files in elsewhere; the directory's own order is arbitrary here.
    std::sort(rows.begin(), rows.end(),
              [](const LegacyListRow& a, const LegacyListRow& b) { return a.fileName < b.fileName; });
    return rows;
}

LegacyRecordingStart composeRecordingStart(std::string_view date, std::string_view time) {
    const std::vector<std::string> day = scanParts(date, '-', {2, 2, 4});
    const std::vector<std::string> clock = scanParts(time, ':', {2, 2});
    LegacyRecordingStart start;
    start.text = day[2] + day[1] + day[0] + clock[0] + clock[1] + "00";
    // The unset "00000000000000" is a valid date of a study, never a recording start.
    start.valid = platform::parseStudyDate(start.text).has_value() && start.text != "00000000000000";
    return start;
}

workflow::RecordingInput legacyRecordingInput(const std::filesystem::path& file) {
    workflow::RecordingInput input;
    // Opened first, so that a recording gone since the listing creates nothing.
    input.source = std::make_unique<signal::TRawFileSource>(file, kLegacyChannels, kLegacySamplingRateHz,
                                                            kLegacyDataOffset);
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    const auto offset = static_cast<std::uintmax_t>(kLegacyDataOffset);
    const std::uintmax_t frames = !sizeError && size > offset ? (size - offset) / kLegacyChannels : 0;
    workflow::requireAnalysableLength(file, static_cast<double>(frames) / kLegacySamplingRateHz);
    LegacyHeader header;
    if (!readLegacyHeader(file, header)) {
        throw platform::ZazudiError(platform::tr("No se pudo abrir el archivo"), file.string());
    }

    database::PatientData& patient = input.patient;
    patient.name = legacyText(header.patientName);
    patient.address = legacyText(header.address);
    patient.city = legacyText(header.city);
    patient.phoneNumber = legacyText(header.phoneNumber);
    patient.hospitalID = legacyText(header.hospitalID);
    patient.gender = legacyText(header.gender);

    database::StudyData& study = input.study;
    study.status = database::NEW_STUDY;
    study.patientAge = legacyText(header.patientAge);
    study.patientWeight = legacyText(header.patientWeight);
    study.institutionName = legacyText(header.institutionName);
    study.doctorName = legacyText(header.doctorName);
    const LegacyRecordingStart start =
        composeRecordingStart(legacyText(header.recordingDate), legacyText(header.recordingTime));
    input.recordingStartReplaced = !start.valid;
    study.recordingDateTime = start.valid ? start.text : kPlaceholderRecordingStart;
    study.studyDateTime = nowText();
    study.ECGSampleFormat = "signed char";
    study.ECGSamplingRate = platform::formatInt(kLegacySamplingRateHz);
    study.ECGChannels = platform::formatInt(kLegacyChannels);
    study.ECGResolution = "8";
    study.ECGGainMin = "-4";
    study.ECGGainMax = "+4";
    return input;
}

} // namespace zazudi::acquisition
