#include "components/LocaleFormats.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/TDateTime.h"
#include "platform/TypedNumber.h"

namespace zazudi::components {

namespace {

// Qt's date pattern in the formatters' letters: "M" months become "m", years four digits, names of
// days and months numbers, and the locale's separator the "/" that stands for it. A pattern whose
// fields only spaces part ("d MMM yyyy", with a month name) would print "14 12 2026" once the name
// is a number: its spaces become the "/" separator.
std::string datePattern(const QString& qt, std::string& separator) {
    std::string pattern;
    // Where a run of spaces parting two fields stands in the pattern, and how long it is.
    std::vector<std::pair<std::size_t, std::size_t>> spaces;
    const QString text = qt;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        qsizetype run = 1;
        while (i + run < text.size() && text[i + run] == c) ++run;
        if (c == u'd') {
            pattern += run == 1 ? "d" : "dd";
        } else if (c == u'M') {
            pattern += run == 1 ? "m" : "mm";
        } else if (c == u'y') {
            pattern += "yyyy";
        } else if (c == u'\'') {
            // Quoted text stays quoted.
            const qsizetype close = text.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? text.size() : close + 1;
            pattern += text.mid(i, end - i).toStdString();
            i = end;
            continue;
        } else if (c.isLetter()) {
            // Weekday names and eras are not shown.
        } else {
            if (separator.empty() && c != u' ') separator = QString(c).toStdString();
            if (c == u' ') spaces.emplace_back(pattern.size(), static_cast<std::size_t>(run));
            pattern += QString(c).toStdString() == separator ? std::string("/") : QString(c).repeated(run).toStdString();
        }
        i += run;
    }
    if (separator.empty()) {
        // From the last, so that the places before stay where they were.
        for (auto it = spaces.rbegin(); it != spaces.rend(); ++it) pattern.replace(it->first, it->second, "/");
    }
    return pattern;
}

std::string timeSeparatorOf(const QString& qt) {
    for (const QChar c : qt) {
        if (!c.isLetter() && c != u' ' && c != u'\'') return QString(c).toStdString();
    }
    return ":";
}

} // namespace

platform::FormatSettings formatSettingsOf(const QLocale& locale) {
    platform::FormatSettings settings;
    settings.decimalSeparator = locale.decimalPoint().toStdString();
    settings.thousandSeparator = locale.groupSeparator().toStdString();
    std::string dateSeparator;
    settings.shortDateFormat = datePattern(locale.dateFormat(QLocale::ShortFormat), dateSeparator);
    settings.dateSeparator = dateSeparator.empty() ? "/" : dateSeparator;
    settings.timeSeparator = timeSeparatorOf(locale.timeFormat(QLocale::ShortFormat));
    settings.shortTimeFormat = "hh:nn";
    settings.longTimeFormat = "hh:nn:ss";
    return settings;
}

std::optional<double> typedNumber(const QString& text, const QLocale& locale) {
    return platform::readTypedNumber(text.toStdString(), formatSettingsOf(locale)).value;
}

QString typedNumberRefusal(const QString& text, const QLocale& locale) {
    const platform::FormatSettings settings = formatSettingsOf(locale);
    const std::string typed = text.toStdString();
    return QString::fromStdString(
        platform::typedNumberMessage(typed, platform::readTypedNumber(typed, settings).problem, settings));
}

QString qtDatePattern() {
    const platform::FormatSettings& formats = platform::formatSettings();
    QString pattern;
    for (const char c : formats.shortDateFormat) {
        if (c == 'm') pattern += u'M';
        else if (c == '/') pattern += QString::fromStdString(formats.dateSeparator);
        else pattern += QChar::fromLatin1(c);
    }
    return pattern;
}

QString qtTimePattern() {
    const QString separator = QString::fromStdString(platform::formatSettings().timeSeparator);
    return QStringLiteral("HH") + separator + QStringLiteral("mm") + separator + QStringLiteral("ss");
}

QDate toDate(double date) {
    const platform::DateTimeParts parts = platform::decodeDateTime(date);
    return QDate(parts.year, parts.month, parts.day);
}

double fromDate(QDate date) { return platform::encodeDateTime(date.year(), date.month(), date.day(), 0, 0, 0, 0); }

QTime toTime(double time) {
    const platform::DateTimeParts parts = platform::decodeDateTime(time);
    return QTime(parts.hour, parts.minute, parts.second, parts.millisecond);
}

double fromTime(QTime time) {
    return platform::encodeDateTime(1899, 12, 30, time.hour(), time.minute(), time.second(), time.msec());
}

} // namespace zazudi::components
