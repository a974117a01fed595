#pragma once

#include <string>
#include <vector>

namespace zazudi::study {
class TZazudiEventList;
}

namespace zazudi::views {

// One row of the events view: a copy of the event's fields and its index in the study's list,
// which names the event whatever the order of the rows.
struct EventRow {
    int index = 0;             // in the study's event list
    std::string description;   // UTF-8
    double startS = 0.0;       // seconds from the recording's start
    double durationS = 0.0;
    bool inReport = true;
};

// The rows of the events view and their order. Columns: 0 "#", 1 description, 2 start, 3
// duration, 4 in report. A click on the sorted column turns the direction round, a click on another
// column keeps it; with direction +1 the numbers and the starts come highest first, the texts
// alphabetically. Every comparison is a strict weak ordering (a tie is 0), and the sort is stable,
// so rows that compare equal keep their order.
class EventTable {
public:
    enum Column { Number, Description, Start, Duration, InReport, ColumnCount };

    // The events of the list in its order.
    static std::vector<EventRow> rowsOf(study::TZazudiEventList& events);

    // The texts of a row's cells; recordingStart is the date and time of the first sample (days).
    static std::string cellText(const EventRow& row, int column, double recordingStart);

    int sortColumn() const noexcept { return sortColumn_; }
    int sortDirection() const noexcept { return sortDirection_; }
    void columnClicked(int column);
    // Negative when a goes before b.
    int compare(const EventRow& a, const EventRow& b) const;
    void sort(std::vector<EventRow>& rows) const;

private:
    int sortColumn_ = Number;
    int sortDirection_ = 1;
};

} // namespace zazudi::views
