#include "components/LocaleFormats.h"

namespace zazudi::components {

namespace {

// Qt's date pattern in the formatters' letters: "M" months become "m", years four digits, names of
// days and months numbers, and the locale's separator the "/" that stands for it.
std::string datePattern(const QString& qt, std::string& separator) {
    std::string pattern;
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
            pattern += QString(c).toStdString() == separator ? std::string("/") : QString(c).repeated(run).toStdString();
        }
        i += run;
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

} // namespace zazudi::components
