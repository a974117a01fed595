#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zazudi::study {
class TZazudiReportData;
}

namespace zazudi::report {

// One value of the report the physician may replace: the report variable's name, under which the
// study's report data keeps the typed text as user data, and its description (a message id).
struct ReportDataKey {
    const char* key;
    const char* description;
};

constexpr std::size_t kReportDataKeyCount = 66;

// The editable values in their built-in row order.
const std::array<ReportDataKey, kReportDataKeyCount>& reportDataKeys();

// The rows of the report data editor: one per editable value, each row its key and the text in its
// value column, in the order the user gave them. The order is kept for all studies alike in the
// data folder's "ReportDataEditorList", declared ISO-8859-1:
//   <reportDataEditorList><descriptions name="HEART_RATE/avgBPMvalue" value="0"/>...
// with one element per row, the row's index in "value".
class ReportDataEditorRows {
public:
    static constexpr const char* kFileName = "ReportDataEditorList";

    // How the last readOrder went.
    enum class OrderSource {
        File,         // the file's order
        Missing,      // no file: the built-in order
        Unreadable,   // the file could not be read or is not XML: the built-in order
        Incomplete,   // the file does not name each of the 66 keys at one row each: the built-in order
    };

    struct RowOrder {
        std::vector<std::size_t> keys;  // indexes into reportDataKeys(), one per row
        OrderSource source = OrderSource::Missing;
    };

    // The file's order counts only when its "descriptions" elements with a row index from 0 to 65
    // name each of the 66 keys once and give each row once; elements of another name or with
    // another index are passed over. Anything else gives the built-in order: a value never lands
    // under the wrong key. Never throws.
    static RowOrder readOrder(const std::filesystem::path& file);
    // Replaces the file whole; a failure throws and leaves the old file.
    static void writeOrder(const std::filesystem::path& file, const std::vector<std::size_t>& keys);
    static std::vector<std::size_t> builtInOrder();

    ReportDataEditorRows();

    // The rows in the order given, each with the value the report data holds for its key (empty
    // when it holds none).
    void fill(const std::vector<std::size_t>& order, study::TZazudiReportData& data);

    std::size_t size() const noexcept { return rows_.size(); }
    const ReportDataKey& keyOf(std::size_t row) const;
    const std::string& value(std::size_t row) const { return rows_.at(row).value; }
    void setValue(std::size_t row, std::string value) { rows_.at(row).value = std::move(value); }
    // The keys of the rows, top to bottom, as the file keeps them.
    std::vector<std::size_t> order() const;

    // The moves of the four buttons; each takes the row selected and answers the row selected
    // after it. At the top (or bottom) a move up (or down) changes nothing.
    std::size_t moveUp(std::size_t row);
    std::size_t moveDown(std::size_t row);
    std::size_t moveToTop(std::size_t row);
    std::size_t moveToBottom(std::size_t row);

    // Each row's value, without the blanks and control characters around it, becomes the key's
    // user data; a row left blank removes the key's user data, so the report prints the computed
    // value again. Not saved.
    void apply(study::TZazudiReportData& data) const;

    // The text without the blanks and control characters at either end.
    static std::string trimmed(std::string_view text);

private:
    struct Row {
        std::size_t key;
        std::string value;
    };
    std::vector<Row> rows_;
};

} // namespace zazudi::report
