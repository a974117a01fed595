#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::dialogs {

// One study as the study lists show it.
struct StudyRow {
    std::int32_t id = 0;
    QString surname;   // "--" when the study's patient record is missing
    QString name;      // "--" likewise
    QString date;      // the study date in the user's short date and time; empty when unset or unreadable
    QString state;     // "Incompleto", "Adquirido", "Procesado", "Dañado" (translated) or empty
    // The stored "yyyymmddhhnnss" text when it names a date, else empty: what the date column sorts by.
    std::string dateKey;
    bool patientFound = false;
    // The surname and the name folded as the filter is (searchKey), so a keystroke compares
    // without folding.
    QString surnameKey;
    QString nameKey;
};

// The columns of the study lists, in their order.
enum StudyColumn { ColumnNumber = 0, ColumnSurname, ColumnName, ColumnDate, ColumnState, StudyColumnCount };

// The list of stored studies of the open-study dialog and of the study organizer: the rows read
// from the study and patient indexes, the search filter, and the order. Reading the database is
// fill(); the filter and the order work on the rows in memory, so a keystroke never reads a file.
class StudyList {
public:
    // Reads every study record and its patient. The database's study walk ends here: nothing in
    // between saves the index.
    void fill(database::TZazudiDatabase& database);
    // Folded by searchKey; a study is listed when the filter is empty, or when its patient was found
    // and the folded surname or name contains it.
    void setFilter(const QString& filter);
    const QString& filter() const noexcept { return filter_; }
    // No rows; the filter and the order stay.
    void clear();

    // The rows the filter lets through, in the order of the sort column and direction.
    const std::vector<StudyRow>& rows() const noexcept { return visible_; }
    // Every row read, in index order.
    const std::vector<StudyRow>& allRows() const noexcept { return all_; }
    // The visible row of the study; -1 when it is not listed.
    int indexOf(std::int32_t studyId) const;

    // A click on a column header: the same column reverses the direction, another column takes
    // the place of the sort column and keeps the direction.
    void clickColumn(int column);
    void resetSort();
    int sortColumn() const noexcept { return sortColumn_; }
    int sortDirection() const noexcept { return sortDirection_; }
    // Whether the rows run from the lowest value down (number, oldest date, A to Z), whichever the
    // column: the way the sort arrow points.
    bool lowestFirst() const noexcept;

    // Negative when a comes before b. With direction +1 the number column puts the highest number
    // first, the date column the latest date first, the text columns ascend by their folded texts; -1
    // reverses each. Rows alike in the column are ordered by their numbers, so this is a strict
    // weak order (a total one over distinct numbers) and the order never depends on the sort's path.
    static int compare(const StudyRow& a, const StudyRow& b, int column, int direction);

    // The one folding that the filter and the names go through, and that the name columns sort
    // by: trimmed, lowered and without accents, so that "álvarez" and "ALVAREZ" find "Álvarez".
    static QString searchKey(const QString& text);

private:
    void refilter();

    std::vector<StudyRow> all_;
    std::vector<StudyRow> visible_;
    QString filter_;
    int sortColumn_ = ColumnNumber;
    int sortDirection_ = 1;
};

} // namespace zazudi::dialogs
