#pragma once

#include <QLocale>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "views/HourlyTables.h"

namespace zazudi::study {
class TZazudiEditedResults;
}

namespace zazudi::views {

// One hour row of a table being edited: the table and the hour row are taken when the editor
// opens, so a row selected elsewhere before the edit ends does not receive the values. A column
// is marked when the user changes its text, even back to its first text; only marked columns are
// stored when the edit ends.
class HourlyRowEdit {
public:
    HourlyRowEdit(HourlyTable table, int hour) : table_(table), hour_(hour) {}

    HourlyTable table() const noexcept { return table_; }
    int hour() const noexcept { return hour_; }

    // Bit (column modulo 32), as the overrides have always been marked.
    void mark(int column) noexcept { editedColumns_ |= std::uint32_t{1} << (static_cast<unsigned>(column) % 32U); }
    bool isMarked(int column) const noexcept {
        return ((editedColumns_ >> (static_cast<unsigned>(column) % 32U)) & 1U) != 0;
    }
    std::uint32_t editedColumns() const noexcept { return editedColumns_; }

    // The end of the edit, with the texts of the row's cells in column order (the hour label
    // first, which maps to nothing). A marked text that is blank removes that hour's override, a
    // number in the locale's number format stores it ("4.000" is four thousand in Spanish). When a
    // marked text is not a number, or one the format reads in two ways, nothing is stored or saved
    // and that column is returned: the user's earlier override stays, and the editor stays on that
    // cell. Otherwise the overrides are saved, also when no column was marked; a failing save
    // throws with the overrides changed in memory and the marks kept, so leaving the editor again
    // retries it.
    std::optional<int> commit(study::TZazudiEditedResults& edited, const QStringList& texts,
                              const QLocale& locale) const;

private:
    HourlyTable table_;
    int hour_;
    std::uint32_t editedColumns_ = 0;
};

// The text of a cell as it is stored: blanks and control characters around it removed.
QString trimmedEntry(const QString& text);

} // namespace zazudi::views
