#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zazudi::analysis {
class TEvento;
class TEventList;
class TValue;
} // namespace zazudi::analysis
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::views {

// How deleting an event of a category corrects the beats, so that the next results update does not
// find the event again.
enum class ArrhythmiaBeatEdit {
    Ectopic,      // every beat of the event leaves its class for a class of its own labelled U
    Ventricular,  // only the event's V beats do (its N beats stay in the rate, HRV and QT inputs)
    Pause,        // the beat that ends the pause has its RR annulled
    None,         // no beat: the episode is found again by the next results update
};

// What a row of the category shows after its clock time.
enum class ArrhythmiaDetail { None, Beats, Length, Seconds, RateAndLength };

// One of the eleven categories of arrhythmia events: where its events and count live, and how its
// rows read and its deletions edit the beats. The code is the index in categories().
struct ArrhythmiaCategory {
    int code;
    const char* caption;    // msgid; the pauses, bradycardia and tachycardia carry a parameter
    const char* analysis;   // the analysis registered on the study under this name
    const char* countKey;   // its TValue
    const char* eventsKey;  // its TEventList
    const char* deleteLog;  // the log line of a deletion, "%d" the number of rows (not translated)
    ArrhythmiaBeatEdit beatEdit;
    ArrhythmiaDetail detail;
};

// A node of the category tree: the two groups carry kGroupCode, the categories their code.
struct ArrhythmiaNode {
    int code;
    int parent;  // index of the parent node, -1 at the top level
    std::string caption;
};

// The arrhythmia view's categories and the texts it shows of them, without widgets.
class ArrhythmiaCategories {
public:
    static constexpr int kGroupCode = -1;
    static constexpr std::size_t kNodeCount = 13;

    static const std::array<ArrhythmiaCategory, 11>& categories();
    // The category of a code; null for a group node's code or any code outside 0 to 10.
    static const ArrhythmiaCategory* find(int code);

    // The thirteen nodes in depth-first order, captions translated and ending in the number of
    // events. A missing analysis or event list reads as a category without events, and a missing
    // analysis parameter as "-".
    static std::array<ArrhythmiaNode, kNodeCount> tree(const study::TZazudiStudy& study);

    // The category's event list and count on the study; null when the analysis or key is missing.
    static analysis::TEventList* eventsOf(const study::TZazudiStudy& study, const ArrhythmiaCategory& category);
    static analysis::TValue* countOf(const study::TZazudiStudy& study, const ArrhythmiaCategory& category);

    // A row's caption: the event's clock time (recordingStart in days since 1899-12-30), then the
    // category's detail.
    static std::string rowText(const ArrhythmiaCategory& category, const analysis::TEvento& event,
                               double recordingStart);
    // A length in minutes and seconds by a translated pattern whose "n" is every whole minute (not
    // stopping at 59), "ss" the remaining whole seconds in two digits, ":" the time separator, and
    // 'text' copied without its quotes.
    static std::string minutesText(std::string_view pattern, double seconds);
};

} // namespace zazudi::views
