/*
 * Checks what was typed in the event editor and reports the first fault found. The start is read
 * and held against the recording's two ends, and only then is the duration parsed and compared
 * with the time left after that start. A result carries either the faulty field and its message or
 * the accepted values; for a start outside the recording it also carries a replacement text.
 */
#include "views/EventEntryRules.h"

#include <cmath>

#include "platform/FormatDateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Numbers.h"
#include "platform/ReadDateTime.h"
#include "platform/Translator.h"

namespace zazudi::views {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// Milliseconds from the recording's start, so that a start typed to the second compares exactly
// with both ends.
long long millisecondsFrom(double origin, double dateTime) {
    // Day numbers are inexact in binary, so rounding to whole milliseconds keeps a start typed at
    // the recording's first second from coming out slightly negative.
    return std::llround((dateTime - origin) * kSecondsPerDay * 1000.0);
}

} // namespace

std::string eventStartText(double dateTime) {
    return platform::formatDateTime("ddddd tt", dateTime);
}

EventEntryCheck checkEventEntry(std::string_view startText, std::string_view durationText, double recordingStart,
                                int recordingLength) {
    EventEntryCheck check;
    const std::optional<double> start = platform::readDateTime(startText);
    if (!start) {
        // The formats in force go into the message, so the user sees the pattern in current use.
        const platform::FormatSettings& settings = platform::formatSettings();
        check.faulty = EventEntryCheck::Field::Start;
        check.message = platform::trWith(
            "La fecha/hora de inicio no es válida.\nDebe ingresar una fecha/hora en formato << %s %s >>",
            {settings.shortDateFormat, settings.longTimeFormat});
        return check;
    }
    // Set before the range checks, so it is filled in even when one of them fails.
    check.startTime = *start;
    const long long offset = millisecondsFrom(recordingStart, *start);
    if (offset < 0) {
        check.faulty = EventEntryCheck::Field::Start;
        check.message = platform::tr("La fecha/hora de inicio del evento debe ser posterior al inicio de la grabación.");
        check.startText = eventStartText(recordingStart);
        return check;
    }
    // The product is computed in long long, since a long recording in milliseconds would overflow
    // int. A start exactly at the end passes here but leaves 0 seconds, so the duration check
    // refuses it.
    if (offset > 1000LL * recordingLength) {
        check.faulty = EventEntryCheck::Field::Start;
        check.message = platform::tr("La fecha/hora de inicio del evento debe ser anterior al final de la grabación.");
        // Proposes one second before the end: for 100 s of signal, second 99, which leaves room
        // for a duration of 1.
        check.startText = eventStartText(recordingStart + (recordingLength - 1) / kSecondsPerDay);
        return check;
    }
    const std::optional<long long> duration = platform::parseInt(durationText);
    // The upper bound is the largest 32-bit int, so the cast at the end loses nothing.
    if (!duration || *duration <= 0 || *duration > 0x7FFFFFFF) {
        check.faulty = EventEntryCheck::Field::Duration;
        check.message = platform::tr("La duración del evento debe ser una cantidad entera y positiva en segundos.");
        return check;
    }
    // Division drops a partial second: 98500 ms into 100 s leaves 1500 ms, so at most 1 second is
    // accepted.
    const long long secondsLeft = (1000LL * recordingLength - offset) / 1000;
    if (*duration > secondsLeft) {
        check.faulty = EventEntryCheck::Field::Duration;
        check.message = platform::trWith(
            "La duración del evento pasa del final de la grabación: desde el inicio indicado quedan %s segundos.",
            {platform::formatInt(secondsLeft)});
        return check;
    }
    check.duration = static_cast<int>(*duration);
    return check;
}

} // namespace zazudi::views
