#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "signal/TPacemakerFinder.h"
#include "study/TZazudiStudy.h"

namespace zazudi::database {
struct EcgColorData;
class TZazudiDatabase;
} // namespace zazudi::database

// What every view of the study window takes from the study and the settings the same way.
namespace zazudi::views {

// The date and time of the recording's first sample (days since 1899-12-30), the origin of every
// clock time a view shows. A study without a recording date ("00000000000000") or with a text that
// is no date and time gives 0 (clock times then count from midnight) and says so in the log; it
// never throws, so that a study with a damaged date still opens.
double recordingStartOf(const study::TZazudiStudy& study);

// A copy of the colour group the displays take (the one "colorGroup/name" names, else the first);
// nothing when the table has none. Views keep the copy: the group itself belongs to the database,
// which may rename or delete it while the study is open.
std::optional<database::EcgColorData> selectedColours(database::TZazudiDatabase& database);

// The finder of the pacemaker marks for a display of the study's recording; none when the recording
// was not made with pacemaker analysis.
std::unique_ptr<signal::TPacemakerFinder> pacemakerFinderOf(const study::TZazudiStudy& study);

// The translation of a printf-style text with its one placeholder ("%i", "%.1f"...) replaced by the
// value, already written; a translation that lost the placeholder is shown without the value.
std::string filledText(std::string_view msgid, std::string_view placeholder, const std::string& value);
// The value written by the translation of a number pattern (platform::formatFloat): the words of a
// pattern are translated with it, its digit places kept.
std::string patternedText(std::string_view msgid, double value);

// Hands an ECG display's control the study's recording (as `recording` reads it: see
// workflow::displayedRecording), beats and classes, beats picked by a click and clock times counted
// from the recording's start.
template <typename Control>
void showStudy(Control& control, const study::TZazudiStudy& study, signal::TSignal* recording,
               signal::TPacemakerFinder* pacemakerFinder, double recordingStart) {
    control.setSignal(recording);
    control.setBeatList(study.beatList);
    control.setBeatClassification(study.beatClassification);
    control.setPacemakerFinder(pacemakerFinder);
    control.setSelectionMode(1);
    control.setSignalStart(recordingStart);
}

} // namespace zazudi::views
