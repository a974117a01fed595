/*
 * Turns the option texts stored with a study into the typed options of the report. The small
 * readers return nothing for a text they cannot read, and readReportOptions then leaves the option
 * at its default. The full-disclosure range takes the longest way: it is read as dates or clock
 * times in days, converted to seconds from the recording's start, rounded and at last cut to the
 * recording. The page layout, channels, height factor and rhythm channel are read after it.
 */
#include "report/form/ReportOptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/Numbers.h"
#include "platform/ReadDateTime.h"
#include "platform/TDateTime.h"
#include "study/TZazudiReportData.h"

namespace zazudi::report::form {

namespace {

constexpr double kSecondsPerDay = 86400.0;

// The position in this table is the value of the PrintFlag, so the order must follow the enum. An
// entry too few would leave a null pointer at the end.
constexpr const char* kPrintFlagKeys[kPrintFlagCount] = {
    "printSummaryTable", "printBradyTable",     "printBPMGraphic",     "printRRGraphic",
    "printPVCGraphic",   "printPSVCGraphic",    "printSTGraphic",      "printSTTable",
    "printHRVTimeGraphic", "printHRVTimeTable", "printHRVFreqGraphic", "printHRVFreqTable",
    "printQTGraphic",    "printPRGraphic",      "printCompleteEvent",  "printFullDisclosure",
};

// Reads exactly `digits` decimal digits at `pos`, moving past them.
std::optional<int> fixedDigits(std::string_view text, std::size_t& pos, int digits) {
    int value = 0;
    for (int i = 0; i < digits; ++i, ++pos) {
        // The cast matters: isdigit is undefined for a negative char, which a byte above 127 can
        // be. After a failure pos stays at the offending place, and the callers give up there.
        if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) return std::nullopt;
        value = value * 10 + (text[pos] - '0');
    }
    return value;
}

// Moves on only when the character matches, so a test for a separator can be chained straight
// after a number.
bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Accepts yyyy-mm-dd alone, or followed by a "T" or one blank and hh:mm or hh:mm:ss. Parts left
// out count as 0, so a bare date means midnight. Anything after the last part makes the whole text
// unreadable.
std::optional<double> readIsoDateTime(std::string_view text) {
    std::size_t pos = 0;
    const auto year = fixedDigits(text, pos, 4);
    if (!year || !expect(text, pos, '-')) return std::nullopt;
    const auto month = fixedDigits(text, pos, 2);
    if (!month || !expect(text, pos, '-')) return std::nullopt;
    const auto day = fixedDigits(text, pos, 2);
    if (!day) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
        ++pos;
        const auto h = fixedDigits(text, pos, 2);
        if (!h || !expect(text, pos, ':')) return std::nullopt;
        const auto n = fixedDigits(text, pos, 2);
        if (!n) return std::nullopt;
        hour = *h;
        minute = *n;
        if (pos < text.size()) {
            if (!expect(text, pos, ':')) return std::nullopt;
            const auto s = fixedDigits(text, pos, 2);
            if (!s || pos != text.size()) return std::nullopt;
            second = *s;
        }
    }
    // The digits alone would let month 13 or minute 75 through, so the values are checked before
    // they are encoded.
    if (!platform::isValidDate(*year, *month, *day) || !platform::isValidTime(hour, minute, second)) {
        return std::nullopt;
    }
    return platform::encodeDateTime(*year, *month, *day, hour, minute, second, 0);
}

// Leading blanks, an optional sign and digits, as "%d" reads them.
std::optional<int> scanClockNumber(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    bool negative = false;
    // Either sign is stepped over, but only a minus is remembered.
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    const std::size_t first = pos;
    long long value = 0;
    // The limit stops after seven digits at most, so the value fits an int. The digits left over
    // then meet the caller's test for a colon: "12345678:00" is refused.
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && value < 1000000) {
        value = value * 10 + (text[pos++] - '0');
    }
    if (pos == first) return std::nullopt;
    return static_cast<int>(negative ? -value : value);
}

// Drops the rounding noise of day fractions: 3600.0000004 becomes 3600.
double wholeMilliseconds(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

} // namespace

const char* printFlagKey(PrintFlag flag) { return kPrintFlagKeys[static_cast<int>(flag)]; }

std::string fullDisclosurePrintChannelKey(int channel) {
    return platform::formatC("fullDisclosurePrintChannel(%i)", channel);
}

// Case does not matter, but the word must match whole: "True" and "TRUE" are on, while "1", "yes",
// " true" and an empty text are off.
bool isOptionOn(std::string_view text) {
    constexpr std::string_view kTrue = "true";
    if (text.size() != kTrue.size()) return false;
    for (std::size_t i = 0; i < kTrue.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != kTrue[i]) return false;
    }
    return true;
}

// The zero-padded widths are what readIsoDateTime needs to read the text back. Fractions of a
// second are not written.
std::string formatRangeDateTime(double dateTime) {
    const platform::DateTimeParts p = platform::decodeDateTime(dateTime);
    return platform::formatC("%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                             p.second);
}

std::optional<double> readRangeDateTime(std::string_view text) {
    const std::string_view value = trimmed(text);
    if (value.empty()) return std::nullopt;
    // The fixed form is tried first; only a text that does not fit it goes to the platform's
    // reader.
    if (auto iso = readIsoDateTime(value)) return iso;
    return platform::readDateTime(value);
}

// Finds the first moment at or after the recording's start when the clock shows the given time.
// With a start at 22:00, "23:00" falls on the same day and "06:30" on the next. Text after the
// minutes is not looked at, so "8:15:40" counts as 8:15.
std::optional<double> clockTimeFrom(double recordingStart, std::string_view text) {
    std::size_t pos = 0;
    const auto hour = scanClockNumber(text, pos);
    if (!hour || !expect(text, pos, ':')) return std::nullopt;
    const auto minute = scanClockNumber(text, pos);
    if (!minute || !platform::isValidTime(*hour, *minute, 0)) return std::nullopt;
    // In a date-time counted in days the whole part is the day and the fraction the time of day.
    const double day = std::floor(recordingStart);
    const double clock = (*hour * 3600.0 + *minute * 60.0) / kSecondsPerDay;
    // Compared in whole seconds so that a start of 08:15 read back from a date text equals "8:15".
    const double startSeconds = std::round((recordingStart - day) * kSecondsPerDay);
    return clock * kSecondsPerDay >= startSeconds ? day + clock : day + 1.0 + clock;
}

std::optional<double> readHeightFactor(std::string_view text) {
    const double value = platform::finiteDecimal(text);
    // Written as a negation so that a NaN is refused as well; a test for value <= 0.0 would let it
    // pass.
    if (!(value > 0.0)) return std::nullopt;
    return value;
}

namespace {

// A range past the recording's end printed pages with nothing but their header and footer. An
// unknown length (no signal) clips nothing but a start before the recording.
void clipToRecording(ReportOptions& options, double recordedSeconds) {
    // Works in seconds from the recording's start. In a recording of 3600 s, a start of 3000 with
    // length 1200 ends at 4200 and is cut to 600; a start of -60 with length 120 becomes 0 with
    // length 60. A start of 4000 lies outside and is set to 3600 with length 0.
    const double start = options.fullDisclosureStart;
    const double end = start + options.fullDisclosureLength;
    if (start >= recordedSeconds || end <= 0.0) {
        options.fullDisclosureFit = RangeFit::outside;
        options.fullDisclosureStart = std::clamp(start, 0.0, recordedSeconds);
        options.fullDisclosureLength = 0.0;
        return;
    }
    if (start < 0.0 || end > recordedSeconds) options.fullDisclosureFit = RangeFit::clipped;
    options.fullDisclosureStart = std::max(start, 0.0);
    options.fullDisclosureLength = std::min(end, recordedSeconds) - options.fullDisclosureStart;
}

} // namespace

// The two numbers multiply to the time on a page: 40 x 45 s is 30 minutes, 60 x 60 s is 60 and 80
// x 90 s is 120. Any other text gets 30 x 40 s, which is 20 minutes.
FullDisclosureLayout fullDisclosureLayout(std::string_view minutesPerPage) {
    switch (platform::scanInt(minutesPerPage)) {
    case 30: return {40, 45.0};
    case 60: return {60, 60.0};
    case 120: return {80, 90.0};
    default: return {30, 40.0};
    }
}

ReportOptions readReportOptions(const study::TZazudiReportData& data, const RecordingSpan& recording) {
    namespace keys = reportOptionKeys;
    ReportOptions options;
    for (int i = 0; i < kPrintFlagCount; ++i) options.printFlags[i] = isOptionOn(data.getOption(kPrintFlagKeys[i]));

    // The range: dates first; a study whose options hold no date falls back on the older clock times.
    double startDateTime = recording.start;
    // A date text that is present but unreadable does not fall back on the clock time; the start
    // then stays at the recording's own.
    if (const std::string startText = data.getOption(keys::kFullDisclosureStartDateTime); !startText.empty()) {
        if (const auto start = readRangeDateTime(startText)) {
            startDateTime = *start;
            options.fullDisclosureStart = (startDateTime - recording.start) * kSecondsPerDay;
        }
    } else if (const auto start = clockTimeFrom(recording.start, data.getOption(keys::kFullDisclosureStartTime))) {
        options.fullDisclosureStart = (*start - recording.start) * kSecondsPerDay;
        // Kept for the end below: start and end choose their form separately, so a clock start may
        // meet an end given as a date.
        startDateTime = *start;
    }
    if (const std::string endText = data.getOption(keys::kFullDisclosureEndDateTime); !endText.empty()) {
        if (const auto end = readRangeDateTime(endText)) {
            options.fullDisclosureLength = (*end - startDateTime) * kSecondsPerDay;
        }
    } else if (const auto end = clockTimeFrom(recording.start, data.getOption(keys::kFullDisclosureEndTime))) {
        double distance = (*end - recording.start) * kSecondsPerDay;
        // The end was sought from the recording's start, not from the range's, so it may lie
        // before the range. With a recording from 08:00 and a range from 10:00 to "09:00", the
        // distance of 3600 s is less than 7200 and becomes 90000, a length of 23 hours.
        if (distance < options.fullDisclosureStart) distance += kSecondsPerDay;
        options.fullDisclosureLength = distance - options.fullDisclosureStart;
    }

    // Date-times in days carry about a microsecond of rounding: "23:00" - "22:00" must be 3600 s,
    // not a hair more, or the range gets a page for nothing.
    options.fullDisclosureStart = wholeMilliseconds(options.fullDisclosureStart);
    options.fullDisclosureLength = wholeMilliseconds(options.fullDisclosureLength);
    // The length is rounded like the range, so a range ending exactly with the recording is not
    // marked as clipped over a tiny fraction. A length of 0 or less counts as unknown.
    clipToRecording(options, recording.seconds > 0.0 ? wholeMilliseconds(recording.seconds)
                                                     : std::numeric_limits<double>::infinity());

    const FullDisclosureLayout layout = fullDisclosureLayout(data.getOption(keys::kFullDisclosureMinutesPerPage));
    options.fullDisclosureLinesPerPage = layout.linesPerPage;
    options.fullDisclosureSecondsPerLine = layout.secondsPerLine;

    // Bounds the index below to four flags, and a negative count to none. Flags past the
    // recording's channels keep their default.
    const int channels = std::clamp(recording.channelCount, 0, 4);
    for (int channel = 0; channel < channels; ++channel) {
        options.fullDisclosurePrintChannel[channel] =
            isOptionOn(data.getOption(fullDisclosurePrintChannelKey(channel)));
    }

    if (const auto factor = readHeightFactor(data.getOption(keys::kFullDisclosureHeightFactor))) {
        options.fullDisclosureHeightFactor = *factor;
    }

    // A rhythm channel the recording lacks (channel 3 of a two-channel recording) would copy no
    // channel and divide by zero in the strip: it falls back on the first channel.
    const long long rhythm = platform::scanInt(data.getOption(keys::kRhythmIndex));
    // Compared before the cast, because a number such as 4294967297 would otherwise narrow to 1.
    // Index 0 needs no assignment, as it is the first channel already.
    if (rhythm > 0 && rhythm < channels) options.rhythmIndex = static_cast<int>(rhythm);
    return options;
}

} // namespace zazudi::report::form
