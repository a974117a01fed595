/*
 * Copies the study's events into plain rows, turns their fields into cell texts and orders them by
 * the clicked column. Sorting moves only the copies; each row keeps its list index, which is also
 * the number shown. The comparison works on what the cells show where that differs from the stored
 * value, as with durations and the report mark.
 */
#include "views/EventTable.h"

#include <algorithm>
#include <cmath>

#include "platform/Translator.h"
#include "study/TZazudiEvent.h"
#include "study/TZazudiEventList.h"
#include "views/CaseFold.h"
#include "views/EventEntryRules.h"

namespace zazudi::views {
namespace {

// Reduces a difference to -1, 0 or 1 before it becomes an int: a start difference of 0.4 s gives
// 1, where a plain conversion would give 0 and make the rows tie.
template <typename T>
int sign(T difference) {
    return (difference > T{}) - (difference < T{});
}

std::string inReportText(bool inReport) {
    return inReport ? platform::tr("si") : std::string("-");
}

// Shared by the cell and the comparison, so 12.2 s and 12.9 s both read "12" and tie.
long long wholeSeconds(double seconds) {
    return static_cast<long long>(std::trunc(seconds));
}

} // namespace

std::vector<EventRow> EventTable::rowsOf(study::TZazudiEventList& events) {
    std::vector<EventRow> rows;
    for (int i = 0; i < events.getCount(); ++i) {
        const study::TZazudiEvent* event = events.getEvent(i);
        // A skipped entry leaves a gap in the indexes; later rows still name their own event.
        if (!event) continue;
        rows.push_back({i, event->text, event->time, event->duration, event->inReport});
    }
    return rows;
}

std::string EventTable::cellText(const EventRow& row, int column, double recordingStart) {
    switch (column) {
    case Number: return std::to_string(row.index + 1);
    case Description: return row.description;
    case Start: return eventStartText(recordingStart + row.startS / 86400.0);
    case Duration: return std::to_string(wholeSeconds(row.durationS));
    case InReport: return inReportText(row.inReport);
    default: return {};
    }
}

void EventTable::columnClicked(int column) {
    if (column == sortColumn_) {
        sortDirection_ = -sortDirection_;
    } else {
        sortColumn_ = column;
    }
}

int EventTable::compare(const EventRow& a, const EventRow& b) const {
    switch (sortColumn_) {
    // Operands are reversed for highest first: indexes 0 and 4 give sign(4 - 0) = 1, so the row
    // with index 4 goes first while the direction is 1.
    case Number: return sign(b.index - a.index) * sortDirection_;
    case Description: return sign(compareIgnoringCase(a.description, b.description)) * sortDirection_;
    case Start: return sign(b.startS - a.startS) * sortDirection_;
    case Duration: return sign(wholeSeconds(b.durationS) - wholeSeconds(a.durationS)) * sortDirection_;
    case InReport:
        return sign(compareIgnoringCase(inReportText(a.inReport), inReportText(b.inReport))) * sortDirection_;
    default: return 0;
    }
}

void EventTable::sort(std::vector<EventRow>& rows) const {
    std::stable_sort(rows.begin(), rows.end(), [this](const EventRow& a, const EventRow& b) { return compare(a, b) < 0; });
}

} // namespace zazudi::views
