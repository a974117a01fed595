#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zazudi::study {
class TZazudiStudy;
}

// What the tables view shows: one row per hour of the recording in each of three tables, each cell
// the physician's override of that hour's value when the study's edited results hold one, else the
// analysis's computed value. The report reads the same overrides under the same keys
// ("<analysis>/<result key>", the hour row as group, the channel from 0 for the ST table).
namespace zazudi::views {

enum class HourlyTable { General, Bradycardia, ST };

// How a value becomes the text of its cell.
enum class CellRule {
    HourLabel,         // column 0: the hour's start, "hh:nn"
    Whole,             // "0" above 0, "-" for 0 or below
    General,           // the plain number text (up to 15 significant digits) above 0, "-" for 0 or below
    OneDecimal,        // "0.0" above 0, "-" for 0 or below
    SignedOneDecimal,  // "0.0" for every value: an ST level of 0 or below is a level, not a missing count
};

struct HourlyColumn {
    const char* caption;   // message id
    const char* analysis;  // null for the hour label
    const char* key;       // the per-hour result
    int channel;           // 0-2 in the ST table, -1 elsewhere
    CellRule rule;

    // The name of the overrides of this column: analysis, "/" and result key.
    std::string editedName() const;
};

// The columns of a table, the hour label first: 15, 5 and 13.
const std::vector<HourlyColumn>& hourlyColumns(HourlyTable table);

// A column caption as its header shows it: a caption of two words or more broken into two lines at
// the blank nearest its middle, so that "Tripletas supraventriculares" takes half its width and the
// general table's fifteen columns fit a 1600-pixel window without scrolling. A single word stays.
std::string headerCaption(std::string_view caption);

// One row per bin of the table's row-count series; 0 before the analyses first ran, or when the
// analysis or its series is missing.
int hourlyRowCount(const study::TZazudiStudy& study, HourlyTable table);

// The value of one hour of a per-hour result, the override of that hour in its place; 0 beyond the
// last bin and for an analysis or result the study lacks.
double getHourValue(const study::TZazudiStudy& study, int hour, std::string_view analysisName, std::string_view key);
// The same for one channel of a per-channel result.
double getSTHourValue(const study::TZazudiStudy& study, int hour, std::string_view analysisName, std::string_view key,
                      int channel);

// The text of a value by its rule, with the user's decimal separator (not for HourLabel).
std::string hourlyCellText(CellRule rule, double value);

// The texts of row h of a table, column 0 its hour's start ("hh:nn", so the labels of a 48-hour
// recording repeat after 24 rows). recordingStart: days since 1899-12-30.
std::vector<std::string> hourlyRowTexts(const study::TZazudiStudy& study, HourlyTable table, double recordingStart,
                                        int hour);

} // namespace zazudi::views
