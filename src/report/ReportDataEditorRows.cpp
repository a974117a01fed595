/*
 * Keeps the user's arrangement of a fixed table of report values and the text typed for each. In
 * memory a row names its key by its index in reportDataKeys(); the order file and the study's user
 * data name it by its text. An order from readOrder goes to fill, which builds the rows with the
 * study's values; the moves and setValue then change them. The results leave by two separate ways:
 * order() and writeOrder keep the arrangement, apply hands the values to the report data.
 */
#include "report/ReportDataEditorRows.h"

#include <algorithm>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>

#include "platform/Cp1252Xml.h"
#include "platform/Numbers.h"
#include "study/TZazudiReportData.h"

namespace zazudi::report {
namespace {

// Only writeOrder uses this name; readOrder takes the children of whatever root element it finds.
constexpr const char* kRootName = "reportDataEditorList";
// Used for both writing and reading: with another name here, files already written would read as
// Incomplete.
constexpr const char* kRowName = "descriptions";
// The file holds 66 short elements; anything much larger is not one this dialog wrote.
constexpr std::uint64_t kMaxFileBytes = 1 << 20;

// Exact, case-sensitive match by linear search. An unknown or empty name gives nothing, which
// readOrder treats as a fault of the whole file.
std::optional<std::size_t> keyIndexOf(std::string_view key) {
    const auto& keys = reportDataKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (key == keys[i].key) return i;
    return std::nullopt;
}

} // namespace

// An entry's position is its identity in memory and also its built-in row. Moving an entry changes
// the built-in order, but order files stay valid because they hold the key text. Renaming a key
// makes existing order files Incomplete and cuts the link to user data stored under the old name.
const std::array<ReportDataKey, kReportDataKeyCount>& reportDataKeys() {
    // The entries must number exactly kReportDataKeyCount. Too many do not compile, but too few
    // do: the rest would be null pointers, which keyIndexOf would then compare as texts.
    static const std::array<ReportDataKey, kReportDataKeyCount> kKeys = {{
        {"HEART_RATE/avgBPMvalue", "Frecuencia cardíaca promedio 24 hs."},
        {"HEART_RATE/minBPMvalue", "Mínima frecuencia cardíaca 24 hs."},
        {"HEART_RATE/minBPMtimestamp", "Horario de mínima frecuencia cardíaca 24 hs."},
        {"HEART_RATE/maxBPMvalue", "Máxima frecuencia cardíaca 24 hs."},
        {"HEART_RATE/maxBPMtimestamp", "Horario de máxima frecuencia cardíaca 24 hs."},
        {"HEART_RATE/totalBeatCount", "Cantidad total de latidos"},
        {"ST/STLEVEL_AVG(0)", "Nivel ST promedio (canal 1)"},
        {"ST/STLEVEL_AVG(1)", "Nivel ST promedio (canal 2)"},
        {"ST/STLEVEL_AVG(2)", "Nivel ST promedio (canal 3)"},
        {"QT/QTINTERVAL_AVG(0)", "Intervalo QT promedio (canal 1)"},
        {"QT/QTINTERVAL_AVG(1)", "Intervalo QT promedio (canal 2)"},
        {"QT/QTINTERVAL_AVG(2)", "Intervalo QT promedio (canal 3)"},
        {"PVC/TotalCount", "Cantidad total de latidos ventriculares"},
        {"PVC/PairCount", "Cantidad total de pares ventriculares"},
        {"PVC/RunCount", "Cantidad total de taquicardias ventriculares"},
        {"PVC/MaxRunValue", "Taquicardia ventricular más extensa - cantidad de latidos"},
        {"PVC/MaxRunTimestamp", "Taquicardia ventricular más extensa - instante de ocurrencia"},
        {"PVC/TripletCount", "Cantidad tripletas ventriculares"},
        {"PVC/BigeminyCount", "Cantidad total de bigeminismos"},
        {"PVC/TrigeminyCount", "Cantidad total de trigeminismos"},
        {"PSVC/TotalCount", "Cantidad total de latidos supraventriculares"},
        {"PSVC/PairCount", "Cantidad total de pares supraventriculares"},
        {"PSVC/RunCount", "Cantidad total de taquicardias supraventriculares"},
        {"PSVC/MaxRunValue", "Taquicardia supraventricular más extensa - cantidad de latidos"},
        {"PSVC/MaxRunTimestamp", "Taquicardia supraventricular más extensa - instante de ocurrencia"},
        {"PSVC/TripletCount", "Cantidad tripletas supraventriculares"},
        {"ARRHYTHMIA/BRADY_COUNT", "Cantidad total de bradicardias"},
        {"PAUSE/PAUSE_COUNT", "Cantidad total de pausas"},
        {"PAUSE/PAUSE_MAX", "Pausa más larga"},
        {"HRV/SDNN", "SDNN 24 hs."},
        {"HRV/SDNN_IDX", "SDNN index 24 hs."},
        {"HRV/SDANN_IDX", "SDANN index 24 hs."},
        {"HRV/RMSSD", "RMSSD 24 hs."},
        {"HRV/PNN50", "PNN50 24 hs."},
        {"HRV/HRV_INDEX", "HRV index"},
        {"HRV/TINN_INDEX", "TINN index"},
        {"HRV/SDNN_AWAKE", "SDNN vigilia"},
        {"HRV/RMSSD_AWAKE", "RMSSD vigilia"},
        {"HRV/PNN50_AWAKE", "PNN50 vigilia"},
        {"HRV/SDNN_ASLEEP", "SDNN sueño"},
        {"HRV/RMSSD_ASLEEP", "RMSSD sueño"},
        {"HRV/PNN50_ASLEEP", "PNN50 sueño"},
        {"HRV/TOTAL_POWER", "Potencia total 24 hs."},
        {"HRV/ULF_POWER", "Potencia ULF 24 hs."},
        {"HRV/VLF_POWER", "Potencia VLF 24 hs."},
        {"HRV/LF_POWER", "Potencia LF 24 hs."},
        {"HRV/HF_POWER", "Potencia HF 24 hs."},
        {"HRV/LF_NORM", "LF normalizado 24 hs."},
        {"HRV/HF_NORM", "HF normalizado 24 hs."},
        {"HRV/LF_HF_RATIO", "Razón LF/HF 24 hs."},
        {"HRV/TOTAL_POWER_AWAKE", "Potencia total vigilia"},
        {"HRV/ULF_POWER_AWAKE", "Potencia ULF vigilia"},
        {"HRV/VLF_POWER_AWAKE", "Potencia VLF vigilia"},
        {"HRV/LF_POWER_AWAKE", "Potencia LF vigilia"},
        {"HRV/HF_POWER_AWAKE", "Potencia HF vigilia"},
        {"HRV/LF_NORM_AWAKE", "LF normalizado vigilia"},
        {"HRV/HF_NORM_AWAKE", "HF normalizado vigilia"},
        {"HRV/LF_HF_RATIO_AWAKE", "Razón LF/HF vigilia"},
        {"HRV/TOTAL_POWER_ASLEEP", "Potencia total sueño"},
        {"HRV/ULF_POWER_ASLEEP", "Potencia ULF sueño"},
        {"HRV/VLF_POWER_ASLEEP", "Potencia VLF sueño"},
        {"HRV/LF_POWER_ASLEEP", "Potencia LF sueño"},
        {"HRV/HF_POWER_ASLEEP", "Potencia HF sueño"},
        {"HRV/LF_NORM_ASLEEP", "LF normalizado sueño"},
        {"HRV/HF_NORM_ASLEEP", "HF normalizado sueño"},
        {"HRV/LF_HF_RATIO_ASLEEP", "Razón LF/HF sueño"},
    }};
    return kKeys;
}

std::vector<std::size_t> ReportDataEditorRows::builtInOrder() {
    std::vector<std::size_t> order(kReportDataKeyCount);
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    return order;
}

// Works in two stages: each usable element claims one row and one key, then a search looks for
// rows left unclaimed. No partly read order ever gets out; the result is either the file's
// complete order or the built-in one.
ReportDataEditorRows::RowOrder ReportDataEditorRows::readOrder(const std::filesystem::path& file) {
    std::error_code error;
    // The overload with an error code does not throw: a path that cannot be examined also counts
    // as Missing.
    if (!std::filesystem::exists(file, error)) return {builtInOrder(), OrderSource::Missing};
    pugi::xml_document document;
    try {
        platform::readCp1252XmlFile(file, document, kMaxFileBytes);
    } catch (const std::exception&) {
        return {builtInOrder(), OrderSource::Unreadable};
    }
    // Row -> key; every row and every key must be given exactly once.
    constexpr std::size_t kNone = kReportDataKeyCount;
    std::vector<std::size_t> keyOfRow(kReportDataKeyCount, kNone);
    std::vector<bool> keySeen(kReportDataKeyCount, false);
    // Shared result of both faults below: a bad element, and a row nobody named.
    const RowOrder builtIn{builtInOrder(), OrderSource::Incomplete};
    // An empty document has a null root without children, so the loop does not run and the search
    // below reports Incomplete.
    for (const pugi::xml_node element : document.document_element().children(kRowName)) {
        const std::optional<long long> row = platform::parseInt(element.attribute("value").value());
        // The row index is tested before the name, so an element with row 66 is passed over even
        // if its key is unknown. The same unknown key at row 5 rejects the file.
        if (!row || *row < 0 || *row >= static_cast<long long>(kReportDataKeyCount)) continue;
        const std::optional<std::size_t> key = keyIndexOf(element.attribute("name").value());
        const auto index = static_cast<std::size_t>(*row);
        // Two elements with value="3" end here: the second finds keyOfRow[3] already taken. The
        // same key at rows 3 and 7 is caught by keySeen.
        if (!key || keySeen[*key] || keyOfRow[index] != kNone) return builtIn;
        keySeen[*key] = true;
        keyOfRow[index] = *key;
    }
    // The loop rules out duplicates but not gaps: 65 good elements leave one row at kNone. Once no
    // row is empty, 66 different keys fill 66 rows, so every key is present.
    if (std::find(keyOfRow.begin(), keyOfRow.end(), kNone) != keyOfRow.end()) return builtIn;
    return {std::move(keyOfRow), OrderSource::File};
}

// Does not check that the keys are complete: a list that is short or repeats a key is written as
// it is, and readOrder then answers Incomplete.
void ReportDataEditorRows::writeOrder(const std::filesystem::path& file, const std::vector<std::size_t>& keys) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRootName);
    for (std::size_t row = 0; row < keys.size(); ++row) {
        pugi::xml_node element = root.append_child(kRowName);
        // at() throws for an index outside the table. The document exists only in memory until the
        // last statement, so the file has not been touched by then.
        element.append_attribute("name") = reportDataKeys().at(keys[row]).key;
        // pugixml copies the text, so the temporary string may end with this statement.
        element.append_attribute("value") = platform::formatInt(static_cast<long long>(row)).c_str();
    }
    platform::writeCp1252XmlFile(file, document);
}

// Before the first fill there is already one row per key, in built-in order and with empty values.
ReportDataEditorRows::ReportDataEditorRows() {
    for (const std::size_t key : builtInOrder()) rows_.push_back({key, {}});
}

// Replaces all rows, so values typed but not yet applied are lost. The new rows are built aside
// and moved in last: an index that makes at() throw leaves the old rows as they were.
void ReportDataEditorRows::fill(const std::vector<std::size_t>& order, study::TZazudiReportData& data) {
    std::vector<Row> rows;
    rows.reserve(order.size());
    for (const std::size_t key : order) {
        const char* name = reportDataKeys().at(key).key;
        // A key without user data becomes an empty text, which apply turns back into a removal, so
        // an untouched row stays without user data.
        rows.push_back({key, data.hasUserData(name) ? data.getUserData(name) : std::string()});
    }
    rows_ = std::move(rows);
}

const ReportDataKey& ReportDataEditorRows::keyOf(std::size_t row) const {
    return reportDataKeys().at(rows_.at(row).key);
}

// The inverse of fill: after fill(order, data) and no moves it returns the same order.
std::vector<std::size_t> ReportDataEditorRows::order() const {
    std::vector<std::size_t> keys;
    keys.reserve(rows_.size());
    for (const Row& row : rows_) keys.push_back(row.key);
    return keys;
}

// The whole row is swapped, so the typed value travels with its key. moveUp(3) exchanges rows 2
// and 3 and returns 2, where the selected row now stands; row 0 and rows past the end come back
// unchanged.
std::size_t ReportDataEditorRows::moveUp(std::size_t row) {
    if (row == 0 || row >= rows_.size()) return row;
    std::swap(rows_[row - 1], rows_[row]);
    return row - 1;
}

std::size_t ReportDataEditorRows::moveDown(std::size_t row) {
    // Written as row + 1, since size() - 1 would wrap round if there were no rows.
    if (row + 1 >= rows_.size()) return row;
    std::swap(rows_[row], rows_[row + 1]);
    return row + 1;
}

std::size_t ReportDataEditorRows::moveToTop(std::size_t row) {
    if (row >= rows_.size()) return row;
    // A rotation keeps the others in sequence: with A B C D, row 2 gives C A B D. Swapping with
    // the first row would give C B A D instead.
    std::rotate(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(row),
                rows_.begin() + static_cast<std::ptrdiff_t>(row) + 1);
    return 0;
}

std::size_t ReportDataEditorRows::moveToBottom(std::size_t row) {
    if (row >= rows_.size()) return row;
    // The mirror case: A B C D with row 1 becomes A C D B.
    std::rotate(rows_.begin() + static_cast<std::ptrdiff_t>(row), rows_.begin() + static_cast<std::ptrdiff_t>(row) + 1,
                rows_.end());
    return rows_.size() - 1;
}

// Only keys that have a row are touched. Trimming works on a copy, so the rows keep the text as
// typed.
void ReportDataEditorRows::apply(study::TZazudiReportData& data) const {
    for (const Row& row : rows_) {
        const char* name = reportDataKeys().at(row.key).key;
        const std::string value = trimmed(row.value);
        if (value.empty()) {
            data.removeUserData(name);
        } else {
            data.setUserData(name, value);
        }
    }
}

std::string ReportDataEditorRows::trimmed(std::string_view text) {
    // Bytes of UTF-8 sequences are all above 0x7F: only blanks and control characters go.
    const auto isBlank = [](char c) {
        // Where char is signed, the bytes of an accented letter are negative and would pass the
        // test for blanks without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

} // namespace zazudi::report
