/*
 * Turns a study's arrhythmia results into the captions of a category tree and the texts of its
 * event rows. One constant table drives it: a code picks an entry, and the entry names the
 * analysis and the result keys to look up on the study. Nothing is cached, so each call reads the
 * results as they are at that moment. Missing analyses or results travel as null and end up as a
 * category without events. Lengths of a minute or more are written by minutesText, which
 * interprets its pattern itself.
 */
#include "views/ArrhythmiaCategories.h"

#include <algorithm>
#include <cmath>

#include "analysis/AnalysisNames.h"
#include "analysis/TArrhythmiaAnalysis.h"
#include "analysis/TEventList.h"
#include "analysis/TPauseAnalysis.h"
#include "analysis/TValue.h"
#include "platform/FormatDateTime.h"
#include "platform/FormatFloat.h"
#include "platform/FormatSettings.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "study/TZazudiStudy.h"
#include "views/ViewKit.h"

namespace zazudi::views {
namespace {

namespace names = analysis::analysisNames;
using Edit = ArrhythmiaBeatEdit;
using Detail = ArrhythmiaDetail;

// An entry's position must equal its code, because find and tree index the array by code. The
// ventricular and supraventricular entries share key names such as "PAIR_COUNT", so a key
// identifies a result only together with its analysis. The placeholders in captions 8 to 10 must
// keep the spelling that captionOf passes to filledText.
constexpr std::array<ArrhythmiaCategory, 11> kCategories{{
    {0, "Pares ventriculares", names::pvc, "PAIR_COUNT", "PAIR_EVENTS", "Borrar pares ventriculares: %d", Edit::Ectopic,
     Detail::None},
    {1, "Tripletas ventriculares", names::pvc, "TRIPLET_COUNT", "TRIPLET_EVENTS", "Borrar tripleta ventriculares: %d",
     Edit::Ectopic, Detail::None},
    {2, "Taquicardias ventriculares", names::pvc, "RUN_COUNT", "RUN_EVENTS", "Borrar taquicardia ventriculares: %d",
     Edit::Ectopic, Detail::Beats},
    {3, "Bigeminismos", names::bigeminy, "BIGEMINY_COUNT", "BIGEMINY_EVENTS", "Borrar bigeminismo: %d",
     Edit::Ventricular, Detail::Length},
    {4, "Trigeminismos", names::trigeminy, "TRIGEMINY_COUNT", "TRIGEMINY_EVENTS", "Borrar trigeminismo: %d",
     Edit::Ventricular, Detail::Length},
    {5, "Pares supra-ventriculares", names::psvc, "PAIR_COUNT", "PAIR_EVENTS", "Borrar pares supraventriculares: %d",
     Edit::Ectopic, Detail::None},
    {6, "Tripletas supra-ventriculares", names::psvc, "TRIPLET_COUNT", "TRIPLET_EVENTS",
     "Borrar tripleta supraventriculares: %d", Edit::Ectopic, Detail::None},
    {7, "Taquicardias supra-ventriculares", names::psvc, "RUN_COUNT", "RUN_EVENTS",
     "Borrar taquicardia supraventriculares: %d", Edit::Ectopic, Detail::Beats},
    {8, "Pausas RR > %.1f seg.", names::pause, "PAUSE_COUNT", "PAUSE_EVENTS", "Borrar pausas: %d", Edit::Pause,
     Detail::Seconds},
    {9, "Bradicardia < %i bpm", names::arrhythmia, "BRADY_COUNT", "BRADY_EVENTS", "Borrar bradicardias: %d", Edit::None,
     Detail::RateAndLength},
    {10, "Taquicardia > %i bpm", names::arrhythmia, "TACHY_COUNT", "TACHY_EVENTS", "Borrar taquicardias: %d",
     Edit::None, Detail::RateAndLength},
}};

// Lengths of a minute or more take the minutes form.
constexpr double kMinutesFromS = 60.0;

analysis::TZazudiAnalysis* analysisOf(const study::TZazudiStudy& study, const ArrhythmiaCategory& category) {
    return study.getAnalysis(category.analysis);
}

// The analysis parameter a caption shows, as the analysis holds it; "-" without the analysis.
std::string captionOf(const study::TZazudiStudy& study, const ArrhythmiaCategory& category) {
    analysis::TZazudiAnalysis* owner = analysisOf(study, category);
    switch (category.code) {
    case 8: {
        // The cast gives null for a null owner as well as for an analysis of another type, so both
        // cases show "-".
        const auto* pauses = dynamic_cast<const analysis::TPauseAnalysis*>(owner);
        return filledText(category.caption, "%.1f", pauses ? platform::formatFloat("0.0", pauses->pauseInterval) : "-");
    }
    case 9:
    case 10: {
        // One analysis holds both limits, so the code decides which is shown: 9 the bradycardia
        // limit, 10 the tachycardia limit.
        const auto* rates = dynamic_cast<const analysis::TArrhythmiaAnalysis*>(owner);
        const std::string limit = !rates ? "-"
                                  : category.code == 9 ? platform::formatInt(rates->bradycardiaBPMLimit)
                                                       : platform::formatInt(rates->tachycardiaBPMLimit);
        return filledText(category.caption, "%i", limit);
    }
    default:
        return platform::tr(category.caption);
    }
}

// The length is compared unrounded: 59.9 takes the seconds pattern, 60.0 the minutes one. Only the
// minutes pattern is translated here, since minutesText expects it translated.
std::string lengthText(double seconds, std::string_view secondsPattern, std::string_view minutesPattern) {
    return seconds < kMinutesFromS ? patternedText(secondsPattern, seconds)
                                   : ArrhythmiaCategories::minutesText(platform::tr(minutesPattern), seconds);
}

} // namespace

const std::array<ArrhythmiaCategory, 11>& ArrhythmiaCategories::categories() {
    return kCategories;
}

const ArrhythmiaCategory* ArrhythmiaCategories::find(int code) {
    // The range test has to precede the cast, which would turn the group code -1 into a huge
    // index.
    return code >= 0 && code < static_cast<int>(kCategories.size()) ? &kCategories[static_cast<std::size_t>(code)]
                                                                      : nullptr;
}

// A const study still yields a writable list: the event deletion erases entries through this
// pointer.
analysis::TEventList* ArrhythmiaCategories::eventsOf(const study::TZazudiStudy& study,
                                                     const ArrhythmiaCategory& category) {
    analysis::TZazudiAnalysis* owner = analysisOf(study, category);
    return owner ? owner->findResult<analysis::TEventList>(category.eventsKey) : nullptr;
}

// The count is a result stored apart from the list, so code that removes events must lower it too;
// tree uses the list's size instead.
analysis::TValue* ArrhythmiaCategories::countOf(const study::TZazudiStudy& study, const ArrhythmiaCategory& category) {
    analysis::TZazudiAnalysis* owner = analysisOf(study, category);
    return owner ? owner->findResult<analysis::TValue>(category.countKey) : nullptr;
}

std::array<ArrhythmiaNode, ArrhythmiaCategories::kNodeCount> ArrhythmiaCategories::tree(
    const study::TZazudiStudy& study) {
    // The parent is a position in the returned array, not a category code.
    const auto category = [&study](int code, int parent) {
        const ArrhythmiaCategory& it = kCategories[static_cast<std::size_t>(code)];
        const analysis::TEventList* events = eventsOf(study, it);
        const std::size_t count = events ? events->events.size() : 0;
        std::string caption = captionOf(study, it);
        if (count == 0) {
            caption += platform::tr("  (no se registraron eventos)");
        } else if (count == 1) {
            caption += platform::tr("  (1 evento)");
        } else {
            caption += filledText("  (%d eventos)", "%d", platform::formatInt(static_cast<long long>(count)));
        }
        return ArrhythmiaNode{code, parent, std::move(caption)};
    };
    const auto group = [](const char* caption) { return ArrhythmiaNode{kGroupCode, -1, platform::tr(caption)}; };
    // Parents 0 and 6 are the positions of the two groups here, so inserting or moving a node
    // means renumbering them. Position and code differ: code 4 stands at 5, and code 5 at 7
    // because the second group comes between.
    return {group("Eventos ventriculares"),
            category(0, 0),
            category(1, 0),
            category(2, 0),
            category(3, 0),
            category(4, 0),
            group("Eventos supra-ventriculares"),
            category(5, 6),
            category(6, 6),
            category(7, 6),
            category(8, -1),
            category(9, -1),
            category(10, -1)};
}

std::string ArrhythmiaCategories::rowText(const ArrhythmiaCategory& category, const analysis::TEvento& event,
                                          double recordingStart) {
    // Event times are seconds from the start of the recording, and dividing by 86400 makes them
    // days: 43200 adds 0.5, half a day. The pattern has no date, so events exactly 24 hours apart
    // show the same clock time.
    std::string text = platform::formatDateTime("hh:nn:ss", recordingStart + event.time / 86400.0);
    // The event's value means something different by category: beats for runs, seconds for pauses,
    // bpm for bradycardia and tachycardia. The duration is in seconds wherever it is read here.
    switch (category.detail) {
    case Detail::None:
        break;
    case Detail::Beats:
        text += patternedText("  (0 latidos)", event.value);
        break;
    case Detail::Length:
        text += lengthText(event.duration, "  (0.0 'seg.')", "  (n:ss 'min.')");
        break;
    case Detail::Seconds:
        text += patternedText("  (0.0 'seg.')", event.value);
        break;
    case Detail::RateAndLength:
        // The parenthesis opened here is closed by whichever length pattern follows, so the three
        // patterns must change together.
        text += patternedText("  (0 bpm / ", event.value);
        text += lengthText(event.duration, "0.0 'seg.')", "n:ss 'min.')");
        break;
    }
    return text;
}

std::string ArrhythmiaCategories::minutesText(std::string_view pattern, double seconds) {
    // Flooring before the split keeps the seconds below 60: 119.9 becomes 119, giving 1 and 59.
    // Negative lengths count as 0.
    const auto whole = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
    const std::string minutes = platform::formatInt(whole / 60);
    const long long rest = whole % 60;
    const std::string twoDigits = (rest < 10 ? "0" : "") + platform::formatInt(rest);
    std::string text;
    // For 3725 seconds the minutes are "62" and the two digits "05", so "n:ss" gives 62, the
    // separator and 05.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            // Quoted text is copied whole, otherwise the "n" in 'min.' would be replaced by the
            // minutes. A quote left open runs to the end of the pattern. The index stops on the
            // closing quote and the loop steps past it.
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            text += pattern.substr(i + 1, end - i - 1);
            i = end;
        } else if (c == 'n' || c == 'N') {
            // Every "n" writes the whole number, so a translated pattern should hold just one
            // outside quotes.
            text += minutes;
        } else if ((c == 's' || c == 'S') && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'S')) {
            text += twoDigits;
            // Skips the second "s" of the pair; a lone "s" is no field and is copied as it stands.
            ++i;
        } else if (c == ':') {
            text += platform::formatSettings().timeSeparator;
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace zazudi::views
