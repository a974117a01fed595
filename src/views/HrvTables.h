#pragma once

#include <string>
#include <vector>

namespace zazudi::study {
class TZazudiStudy;
}

// The two tables of the HRV view, time domain and frequency domain: the whole recording, the awake
// period and the asleep period, then one row per hour. Every cell is the "HRV" analysis' own value
// (the study's edited results are not read). A figure of the three summary rows shows "-" when the
// analysis could not measure it (analysis/HrvFigures.h), its value otherwise, as the printed report
// has it; an hour's value that is not above 0 shows "-".
namespace zazudi::views {

enum class HrvTable { Time, Frequency };

struct HrvColumn {
    const char* caption;  // message id
    // The results of the column: the stem for the whole recording, stem + "_AWAKE", stem + "_ASLEEP",
    // stem + "_PER_HOUR" for the hours. Null for the hour label.
    const char* stem;
    bool hourly;          // only the hour rows have a value; the three summary rows show "-"
    const char* pattern;  // number pattern of its values
    int width;            // pixels; 0 keeps the table's default
};

// The hour label first: 6 columns for the time domain, 11 for the frequency domain.
const std::vector<HrvColumn>& hrvColumns(HrvTable table);

// "-" for 0, a negative value or NaN; otherwise the value by the pattern, halves away from zero,
// with the user's decimal separator.
std::string hrvCellText(const char* pattern, double value);

// Every row's texts: row 0 the whole recording ("%d hs." with the study's hour count), rows 1 and 2
// the awake and asleep periods, then one row per point of "AVGNN_PER_HOUR", labelled with the
// clock time ("hh:nn") of its hour's start from recordingStart (days since 1899-12-30). A figure
// not measured, a result the study lacks, or a per-hour series shorter than "AVGNN_PER_HOUR",
// shows "-".
std::vector<std::vector<std::string>> hrvTableRows(const study::TZazudiStudy& study, HrvTable table,
                                                   double recordingStart);

// The grey level (red, green and blue alike) behind a row: 221 for the whole recording, 238 for the
// two periods, 255 (white) for the hours.
int hrvRowShade(int row);

} // namespace zazudi::views
