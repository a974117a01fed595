/*
 * Builds the report summary as a tree of finished texts, computed anew on each call; only the row
 * tables are kept between calls. of() fixes the order of the sections: some are plain tables that
 * sectionNode() and rowNode() turn into text, while channels, morphologies and pauses need code of
 * their own. Apart from the beat counts and the longest pause, the numbers come from figure(),
 * which tries the user's value, then the edited column, then the analysis. A missing number stays
 * an empty optional until valueText() writes it as a dash.
 */
#include "views/ReportDataSummary.h"

#include <algorithm>
#include <array>

#include "analysis/AnalysisNames.h"
#include "analysis/TChannelResult.h"
#include "analysis/TEventList.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"
#include "beats/TBeatClassification.h"
#include "platform/FormatFloat.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "study/EditedColumnTotal.h"
#include "study/TZazudiReportData.h"
#include "study/TZazudiStudy.h"
#include "views/ViewKit.h"

namespace zazudi::views {
namespace {

namespace names = analysis::analysisNames;

// userKey finds the physician's value and is tried first; analysis and resultKey find the computed
// one. The two may name different groups: the bigeminy count is entered under PVC but computed by
// the bigeminy analysis.
struct Row {
    const char* caption;  // msgid
    const char* userKey;
    const char* analysis;
    const char* resultKey;
    const char* pattern;  // msgid of a number pattern: its words are translated, its digit places kept
};

struct Section {
    const char* caption;
    std::vector<Row> rows;
};

// Words after a point are quoted: the number pattern drops an unquoted point after the first.
constexpr const char* kSecondsPattern = "0.0 'seg.'";

// of() picks these sections by index and puts the morphology section between the first and the
// second, so their order here matters.
const std::array<Section, 3>& topSections() {
    static const std::array<Section, 3> sections{{
        {"Frecuencia Cardíaca",
         {{"Media: ", "HEART_RATE/avgBPMvalue", names::heartRate, "AVG_BPM", "0 lpm"},
          {"Mínima: ", "HEART_RATE/minBPMvalue", names::heartRate, "MIN_BPM", "0 lpm"},
          {"Máxima: ", "HEART_RATE/maxBPMvalue", names::heartRate, "MAX_BPM", "0 lpm"}}},
        {"Extrasístoles Ventriculares",
         {{"Total: ", "PVC/TotalCount", names::pvc, "TOTAL_COUNT", "0 latidos"},
          {"Pares: ", "PVC/PairCount", names::pvc, "PAIR_COUNT", "0 eventos"},
          {"Taquicardia: ", "PVC/RunCount", names::pvc, "RUN_COUNT", "0 eventos"},
          {"Taq. más extensa: ", "PVC/MaxRunValue", names::pvc, "MAX_RUN", "0 latidos"},
          {"Tripletas: ", "PVC/TripletCount", names::pvc, "TRIPLET_COUNT", "0 eventos"},
          {"Bigeminismo: ", "PVC/BigeminyCount", names::bigeminy, "BIGEMINY_COUNT", "0 eventos"},
          {"Trigeminismo: ", "PVC/TrigeminyCount", names::trigeminy, "TRIGEMINY_COUNT", "0 eventos"}}},
        {"Extrasístoles Supraventriculares",
         {{"Total: ", "PSVC/TotalCount", names::psvc, "TOTAL_COUNT", "0 latidos"},
          {"Pares: ", "PSVC/PairCount", names::psvc, "PAIR_COUNT", "0 eventos"},
          {"Taquicardia: ", "PSVC/RunCount", names::psvc, "RUN_COUNT", "0 eventos"},
          {"Taq. más extensa: ", "PSVC/MaxRunValue", names::psvc, "MAX_RUN", "0 latidos"},
          {"Tripletas: ", "PSVC/TripletCount", names::psvc, "TRIPLET_COUNT", "0 eventos"}}},
    }};
    return sections;
}

const Section& variabilitySection() {
    static const Section section{"Análisis de variabilidad de FC",
                                 {{"SDNN: ", "HRV/SDNN", names::hrv, "SDNN", "0 ms"},
                                  {"SDNN index: ", "HRV/SDNN_IDX", names::hrv, "SDNN_IDX", "0 ms"},
                                  {"SDANN index: ", "HRV/SDANN_IDX", names::hrv, "SDANN_IDX", "0 ms"},
                                  {"RMSSD: ", "HRV/RMSSD", names::hrv, "RMSSD", "0 ms"},
                                  {"PNN50: ", "HRV/PNN50", names::hrv, "PNN50", "0 %"}}};
    return section;
}

// The factor applies to whatever value arrives, computed or entered: 0.4 with factor 1000 is shown
// as 400. No value gives a dash without a unit.
std::string valueText(const std::optional<double>& value, const char* pattern, double factor = 1.0) {
    return value ? patternedText(pattern, *value * factor) : "-";
}

ReportDataSummary rowNode(const study::TZazudiStudy& study, const Row& row) {
    return {platform::tr(row.caption) +
                valueText(ReportDataSummary::figure(study, row.userKey, row.analysis, row.resultKey), row.pattern),
            {}};
}

ReportDataSummary sectionNode(const study::TZazudiStudy& study, const Section& section) {
    ReportDataSummary node{platform::tr(section.caption), {}};
    for (const Row& row : section.rows) node.children.push_back(rowNode(study, row));
    return node;
}

// Channels 1 to 3 whatever the recording has; a QT is held in seconds and shown in milliseconds,
// the user's value included.
ReportDataSummary channelSection(const study::TZazudiStudy& study, const char* caption, std::string_view analysisName,
                                 std::string_view key, const char* pattern, double factor) {
    ReportDataSummary node{platform::tr(caption), {}};
    for (int channel = 0; channel < 3; ++channel) {
        // The key counts channels from 0 and the caption from 1: the row for channel 1 reads the
        // user key ending in "(0)".
        const std::string userKey =
            std::string(analysisName) + "/" + std::string(key) + "(" + platform::formatInt(channel) + ")";
        node.children.push_back({platform::tr("Canal ") + platform::formatInt(channel + 1) + ": " +
                                     valueText(ReportDataSummary::figure(study, userKey, analysisName, key, channel),
                                               pattern, factor),
                                 {}});
    }
    return node;
}

// Beats per label, the U labels (the basic one and its subtypes) left out of rows and total alike.
ReportDataSummary morphologySection(const study::TZazudiStudy& study) {
    ReportDataSummary node{platform::tr("Latidos - Morfologías"), {}};
    std::vector<std::pair<std::string, int>> counts;
    int total = 0;
    // getLabel() ends the list with a null. Without a classification the loop never runs and the
    // section holds just its total of 0.
    if (beats::TBeatClassification* classification = study.beatClassification) {
        for (int i = 0; const char* label = classification->getLabel(i); ++i) {
            if (beats::TBeatClassification::findBasicType(label) == analysis::basicTypes::U) continue;
            const int count = classification->countBeats(label);
            total += count;
            // Labels without beats get no row, so a row exists only when total is above 0 and the
            // division below is defined.
            if (count > 0) counts.emplace_back(label, count);
        }
    }
    // A second pass, because the shares need the full total: with counts 150 and 50 the total is
    // 200 and the shares are 75 and 25.
    for (const auto& [label, count] : counts) {
        node.children.push_back(
            {label + ": " + platform::formatInt(count) +
                 platform::formatFloat(" - ( 0.00% )", 100.0 * static_cast<double>(count) / static_cast<double>(total)),
             {}});
    }
    node.children.push_back({platform::tr("Total: ") + platform::formatInt(total), {}});
    return node;
}

ReportDataSummary rhythmSection(const study::TZazudiStudy& study) {
    ReportDataSummary node = sectionNode(
        study, {"Bradicardias - Pausas",
                {{"Bradicardia: ", "ARRHYTHMIA/BRADY_COUNT", names::arrhythmia, "BRADY_EVENTS", "0 eventos"},
                 {"Pausas: ", "PAUSE/PAUSE_COUNT", names::pause, "PAUSE_COUNT", "0 eventos"}}});
    // Three outcomes: an entered value is scanned, an event list gives its largest value, and
    // anything missing leaves the optional empty and the row a dash.
    std::optional<double> longest;
    if (study.reportData && study.reportData->hasUserData("PAUSE/PAUSE_MAX")) {
        longest = platform::scanDouble(study.reportData->getUserData("PAUSE/PAUSE_MAX"));
    } else if (const analysis::TZazudiAnalysis* pauses = study.getAnalysis(names::pause)) {
        if (const auto* events = pauses->findResult<analysis::TEventList>("PAUSE_EVENTS")) {
            // Starting from 0 makes an empty list read as a pause of 0, not as a dash; events of
            // 2.1 and 3.4 give 3.4.
            longest = 0.0;
            for (const analysis::TEvento& event : events->events) longest = std::max(*longest, event.value);
        }
    }
    node.children.push_back({platform::tr("Pausa más larga: ") + valueText(longest, kSecondsPattern), {}});
    return node;
}

} // namespace

// Returns at the first source that has a value. An entered value ends the search even if its text
// holds no number. Among the computed results, the channel matters only to the two per-channel
// keys.
std::optional<double> ReportDataSummary::figure(const study::TZazudiStudy& study, std::string_view userKey,
                                                std::string_view analysisName, std::string_view resultKey,
                                                int channel) {
    if (study.reportData && study.reportData->hasUserData(userKey))
        return platform::scanDouble(study.reportData->getUserData(userKey));
    if (const std::optional<double> total = study::editedColumnTotal(study, userKey, analysisName)) return total;
    const analysis::TZazudiAnalysis* owner = study.getAnalysis(analysisName);
    if (!owner) return std::nullopt;
    const std::string key(resultKey);
    // The key decides the type under which the result is asked for. A new row whose result is not
    // a single value needs its own branch here, or it falls to the TValue lookup at the end.
    if (key == "MIN_BPM" || key == "MAX_BPM" || key == "MAX_RUN") {
        const auto* event = owner->findResult<analysis::TEvento>(key);
        return event ? std::optional(event->value) : std::nullopt;
    }
    if (key == "BRADY_EVENTS") {
        const auto* events = owner->findResult<analysis::TEventList>(key);
        // An existing but empty list counts as 0; only a missing list gives nothing.
        return events ? std::optional(static_cast<double>(events->events.size())) : std::nullopt;
    }
    if (key == "STLEVEL_AVG" || key == "QTINTERVAL_AVG") {
        const auto* channels = owner->findResult<analysis::TChannelResult<analysis::TValue>>(key);
        // channelSection() asks for three channels regardless, so with two channel results the
        // index 2 ends here and its row shows a dash.
        if (!channels || channel < 0 || channel >= static_cast<int>(channels->channels.size())) return std::nullopt;
        return (*channels)[static_cast<std::size_t>(channel)].value;
    }
    const auto* value = owner->findResult<analysis::TValue>(key);
    return value ? std::optional(value->value) : std::nullopt;
}

// The order of the calls is the order in the tree. The QT factor of 1000 turns seconds into
// milliseconds to match its pattern, while ST passes 1.0 and stays as held.
ReportDataSummary ReportDataSummary::of(const study::TZazudiStudy& study) {
    const auto& top = topSections();
    ReportDataSummary root{platform::tr("Datos del informe"), {}};
    root.children.push_back(sectionNode(study, top[0]));
    root.children.push_back(morphologySection(study));
    root.children.push_back(sectionNode(study, top[1]));
    root.children.push_back(sectionNode(study, top[2]));
    root.children.push_back(channelSection(study, "Desnivel ST", names::st, "STLEVEL_AVG", "0.0 mm", 1.0));
    root.children.push_back(channelSection(study, "Intervalo QT", names::qt, "QTINTERVAL_AVG", "0 ms", 1000.0));
    root.children.push_back(sectionNode(study, variabilitySection()));
    root.children.push_back(rhythmSection(study));
    return root;
}

} // namespace zazudi::views
