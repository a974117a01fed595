/*
 * Carries the report options between a study's report data, where they are stored as texts, and a
 * ReportOptionsChoice that can be edited. read replaces what it cannot use with defaults, so the
 * choice is always filled. accept is the way back: it runs check first, writes the options, saves
 * the study, and then makes the same options the defaults in the database. A fault stops it before
 * anything is stored.
 */
#include "report/ReportOptionsSettings.h"

#include <algorithm>

#include "database/TZazudiDatabase.h"
#include "platform/Numbers.h"
#include "platform/TypedNumber.h"
#include "report/form/ReportOptions.h"
#include "study/DefaultReportOptions.h"
#include "study/TZazudiReportData.h"

namespace zazudi::report {
namespace {

namespace keys = form::reportOptionKeys;

// These two flags have no row in printOptionRows, so read and accept handle them on their own
// beside the loop.
const char* const kPrintCompleteEvent = form::printFlagKey(form::PrintFlag::CompleteEvent);
const char* const kPrintFullDisclosure = form::printFlagKey(form::PrintFlag::FullDisclosure);
// Dates and times here are counted in days, so an hour is about 0.0416667.
constexpr double kHourDays = 1.0 / 24.0;

// One end of the range: the stored date and time, else the older clock time placed after the
// recording start, else the fallback. A text that reads neither way gives the fallback too: the
// pickers must never keep the range of the study shown before.
double rangeEnd(const study::TZazudiReportData& data, const char* dateTimeKey, const char* clockKey,
                double recordingStart, double fallback) {
    const std::string dateTime = data.getOption(dateTimeKey);
    // Once a date and time is stored, it alone decides: if it cannot be read, the fallback is used
    // and the older clock time is not tried.
    if (!dateTime.empty()) return form::readRangeDateTime(dateTime).value_or(fallback);
    const std::string clock = data.getOption(clockKey);
    if (clock.empty()) return fallback;
    // The clock text has no date of its own; the recording start supplies it.
    return form::clockTimeFrom(recordingStart, clock).value_or(fallback);
}

const char* yesNo(bool on) { return on ? "true" : "false"; }

} // namespace

// The position in this table is the index into ReportOptionsChoice::print, for read and accept
// alike. Stored options are found by flag, so reordering the rows does not disturb saved studies.
// The flag tells rows apart, not the caption: "Análisis ST" stands for both a table and a graphic.
const std::array<PrintOptionRow, kPrintOptionCount>& printOptionRows() {
    static const std::array<PrintOptionRow, kPrintOptionCount> kRows = {{
        {form::PrintFlag::SummaryTable, "Sumario 24 hs."},
        {form::PrintFlag::BradyTable, "Bradicardia / pausas"},
        {form::PrintFlag::STTable, "Análisis ST"},
        {form::PrintFlag::HRVTimeTable, "Análisis VFC (tiempo)"},
        {form::PrintFlag::HRVFreqTable, "Análisis VFC (frecuencia)"},
        {form::PrintFlag::BPMGraphic, "Frecuencia cardíaca - tendencia 24 hs."},
        {form::PrintFlag::RRGraphic, "Intervalo RR - distribución / tendencia 24 hs."},
        {form::PrintFlag::PVCGraphic, "Eventos ventriculares por minuto"},
        {form::PrintFlag::PSVCGraphic, "Eventos supraventriculares por minuto"},
        {form::PrintFlag::STGraphic, "Análisis ST"},
        {form::PrintFlag::HRVTimeGraphic, "Análisis VFC (tiempo)"},
        {form::PrintFlag::HRVFreqGraphic, "Análisis VFC (frecuencia)"},
        {form::PrintFlag::QTGraphic, "Análisis QT"},
        {form::PrintFlag::PRGraphic, "Análisis PR"},
    }};
    return kRows;
}

// Changes nothing in data; a replaced value reaches the study only through accept.
ReportOptionsChoice ReportOptionsSettings::read(const study::TZazudiReportData& data, double recordingStart) {
    ReportOptionsChoice choice;
    for (std::size_t i = 0; i < kPrintOptionCount; ++i)
        choice.print[i] = form::isOptionOn(data.getOption(form::printFlagKey(printOptionRows()[i].flag)));
    choice.printCompleteEvent = form::isOptionOn(data.getOption(kPrintCompleteEvent));
    const long long rhythm = platform::scanInt(data.getOption(keys::kRhythmIndex));
    // The range is tested while the number is still a long long: narrowing first could turn a huge
    // number into a valid channel. Anything out of range gives channel 0.
    choice.rhythmIndex = rhythm > 0 && rhythm < static_cast<long long>(kOptionChannelCount) ? static_cast<int>(rhythm) : 0;

    choice.printFullDisclosure = form::isOptionOn(data.getOption(kPrintFullDisclosure));
    for (std::size_t n = 0; n < kOptionChannelCount; ++n)
        choice.channel[n] = form::isOptionOn(data.getOption(form::fullDisclosurePrintChannelKey(static_cast<int>(n))));
    const std::string minutes = data.getOption(keys::kFullDisclosureMinutesPerPage);
    // The stored text must equal a list entry character for character. The choice holds the
    // position in kMinutesPerPage, not the minutes, and an unlisted text selects the first entry.
    const auto entry = std::find(kMinutesPerPage.begin(), kMinutesPerPage.end(), minutes);
    choice.minutesPerPage = entry == kMinutesPerPage.end() ? 0 : static_cast<std::size_t>(entry - kMinutesPerPage.begin());
    const std::string factor = data.getOption(keys::kFullDisclosureHeightFactor);
    // The stored text is used only if it reads as a height factor; otherwise the default option
    // takes its place.
    choice.heightFactor = platform::shownNumber(
        form::readHeightFactor(factor) ? factor : data.getDefaultOption(keys::kFullDisclosureHeightFactor));
    choice.start = rangeEnd(data, keys::kFullDisclosureStartDateTime, keys::kFullDisclosureStartTime, recordingStart,
                            recordingStart);
    // Without a stored end the range is the first hour: a recording that starts at 45000.5 ends it
    // at about 45000.5417. Each end falls back by itself, so a stored late start with no stored
    // end can give an end before the start, which check reports.
    choice.end = rangeEnd(data, keys::kFullDisclosureEndDateTime, keys::kFullDisclosureEndTime, recordingStart,
                          recordingStart + kHourDays);
    return choice;
}

// Reports the first fault only, in the order range, channels, factor. With full disclosure off,
// these fields are not looked at, so a half-typed factor does not block the other options.
std::optional<ReportOptionsSettings::Fault> ReportOptionsSettings::check(const ReportOptionsChoice& choice) {
    if (!choice.printFullDisclosure) return std::nullopt;
    // The negated comparison also refuses equal times and a value that is not a number.
    if (!(choice.start < choice.end)) return Fault{"La fecha/hora final debe ser posterior a la inicial", Field::DateEnd};
    // Field::None, as the fault lies in the channels together and not in one field.
    if (std::none_of(choice.channel.begin(), choice.channel.end(), [](bool on) { return on; }))
        return Fault{"Debe seleccionar al menos un canal para imprimir", Field::None};
    const platform::TypedNumber factor = platform::readTypedNumber(choice.heightFactor);
    // Refuses text that is no number, and also zero and negative numbers. The third part of the
    // fault carries the message for this particular input.
    if (!factor.value || !(*factor.value > 0.0))
        return Fault{"Debe ingresar un número positivo para el factor de amplitud", Field::HeightFactor,
                     platform::typedNumberMessage(choice.heightFactor, factor.problem)};
    return std::nullopt;
}

std::optional<ReportOptionsSettings::Fault> ReportOptionsSettings::accept(const ReportOptionsChoice& choice,
                                                                          study::TZazudiReportData& data,
                                                                          database::TZazudiDatabase& database) {
    // Comes before the first setOption, so a refused choice leaves data and the database as they
    // were.
    if (auto fault = check(choice)) return fault;
    for (std::size_t i = 0; i < kPrintOptionCount; ++i) data.setOption(form::printFlagKey(printOptionRows()[i].flag), yesNo(choice.print[i]));
    data.setOption(kPrintCompleteEvent, yesNo(choice.printCompleteEvent));
    data.setOption(kPrintFullDisclosure, yesNo(choice.printFullDisclosure));
    // With full disclosure off, check has not looked at these values, so they are not written and
    // the study keeps its earlier ones. With it on, check has proved that the factor holds a
    // number, which the dereference below relies on.
    if (choice.printFullDisclosure) {
        data.setOption(keys::kFullDisclosureStartDateTime, form::formatRangeDateTime(choice.start));
        data.setOption(keys::kFullDisclosureEndDateTime, form::formatRangeDateTime(choice.end));
        // The index is turned back into the list's text, the form read searches for; at() throws
        // for an index outside the list.
        data.setOption(keys::kFullDisclosureMinutesPerPage, kMinutesPerPage.at(choice.minutesPerPage));
        for (std::size_t n = 0; n < kOptionChannelCount; ++n)
            data.setOption(form::fullDisclosurePrintChannelKey(static_cast<int>(n)), yesNo(choice.channel[n]));
        // Kept with a decimal point, however it was typed: a Spanish "2,5" is 2.5, not 2.
        data.setOption(keys::kFullDisclosureHeightFactor,
                       platform::formatShortest(*platform::readTypedNumber(choice.heightFactor).value));
    }
    // Written whether or not full disclosure is on.
    data.setOption(keys::kRhythmIndex, platform::formatInt(choice.rhythmIndex));
    // The study is saved before the defaults change: if saving throws, the database defaults stay
    // as they were.
    data.save();
    // The defaults are copied from data, not from the choice. A listed option that was skipped
    // above therefore passes on the value the study already had.
    for (const std::string_view key : study::defaultReportOptionKeys)
        database.setDefaultReportOption(key, data.getOption(key));
    return std::nullopt;
}

} // namespace zazudi::report
