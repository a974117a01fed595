/*
 * Turns the marked cells of one hour row into stored or removed overrides. commit works in two
 * passes: it parses every marked text into a list of changes, and only when all are readable does
 * it apply them and save once. A bad text in the last column therefore leaves the earlier columns
 * untouched too.
 */
#include "views/HourlyRowEdit.h"

#include <string>
#include <vector>

#include "components/LocaleFormats.h"
#include "log/Traza.h"
#include "study/TZazudiEditedResults.h"

namespace zazudi::views {

namespace {

// A marked column and what its text asks for: a value to store, or nothing to remove the override.
struct Change {
    // Points into the static column vectors of hourlyColumns, which last until the program ends.
    const HourlyColumn* column;
    std::optional<double> value;
};

// A channel below 0 selects the overrides kept per hour; from 0 on, those kept per channel and
// hour.
void apply(study::TZazudiEditedResults& edited, const Change& change, int hour) {
    const std::string name = change.column->editedName();
    const int channel = change.column->channel;
    log::Traza& trace = log::Traza::getInstance();
    if (!change.value) {
        if (channel < 0) {
            edited.removeGroupValue(name, hour);
        } else {
            edited.removeChannelGroupValue(name, channel, hour);
        }
        return;
    }
    if (channel < 0) {
        edited.setGroupValue(name, hour, *change.value);
        trace.print(log::modules::GUI, "Tablas.Editar: '%s' Hora: '%d' Valor: '%.2f'", name.c_str(), hour,
                    *change.value);
    } else {
        edited.setChannelGroupValue(name, channel, hour, *change.value);
        trace.print(log::modules::GUI, "Tablas.Editar: '%s' Canal: '%d' Hora: '%d' Valor: '%.2f'", name.c_str(),
                    channel, hour, *change.value);
    }
}

} // namespace

// Strips code units up to U+0020 at both ends, so " 12\t" gives "12"; a no-break space (U+00A0)
// stays. A text of blanks only comes out empty, which commit reads as a removal.
QString trimmedEntry(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= u' ') ++first;
    while (last > first && text[last - 1].unicode() <= u' ') --last;
    return text.mid(first, last - first);
}

std::optional<int> HourlyRowEdit::commit(study::TZazudiEditedResults& edited, const QStringList& texts,
                                         const QLocale& locale) const {
    const std::vector<HourlyColumn>& columns = hourlyColumns(table_);
    std::vector<Change> changes;
    // Starts at 1 because column 0 is the hour label, which has no analysis name to build an
    // override name from.
    for (int n = 1; n < static_cast<int>(columns.size()); ++n) {
        if (!isMarked(n)) continue;
        // A marked column beyond the given texts counts as blank, so its override is removed;
        // callers must pass the whole row.
        const QString text = n < texts.size() ? trimmedEntry(texts[n]) : QString();
        Change change{&columns[static_cast<std::size_t>(n)], std::nullopt};
        if (!text.isEmpty()) {
            change.value = components::typedNumber(text, locale);
            if (!change.value) {
                log::Traza::getInstance().print(log::modules::GUI,
                                                "Tablas.Editar: '%s' Hora: '%d' valor no numérico '%s': se conserva el anterior",
                                                change.column->editedName().c_str(), hour_, text.toStdString().c_str());
                // Leaves before the first apply, with the changes collected so far dropped. The
                // first unreadable column in table order is the one reported.
                return n;
            }
        }
        changes.push_back(change);
    }
    for (const Change& change : changes) apply(edited, change, hour_);
    edited.save();
    return std::nullopt;
}

} // namespace zazudi::views
