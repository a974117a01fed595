/*
 * Turns tree rows, beat records and summary lines into plain strings and counts so that they can
 * be compared. recordedLabel and morphologyCounts share one set of keys, so a tally of the first
 * can be matched against the second. countDisagreements takes such maps with the summary lines and
 * gathers each mismatch into one message.
 */
#include "ReviewFigures.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "analysis/TZazudiAnalysis.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "views/MorphologyTree.h"

namespace zazudi::test {

std::vector<std::string> treeTexts(const QTreeWidget& tree) {
    std::vector<std::string> texts;
    // The iterator takes a non-const tree, hence the cast; the loop only reads from it.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
        std::string row;
        for (int column = 0; column < tree.columnCount(); ++column) {
            row += (column ? " | " : "") + (*it)->text(column).toStdString();
        }
        texts.push_back(row);
    }
    return texts;
}

std::string recordedLabel(const beats::TBeat& beat, beats::TBeatClassification& classification) {
    if (beat.classId < 0) return kFalseBeat;
    if (beat.classId == 0) return kUnclassifiedBeat;
    const beats::TBeatClass* beatClass = classification.getClass(beat.classId);
    // A dangling class id becomes a label of its own, such as "missing class 7", so it shows up as
    // a mismatch instead of dereferencing null.
    return beatClass ? beatClass->getLabel() : "missing class " + std::to_string(beat.classId);
}

std::map<std::string, int> morphologyCounts(const QTreeWidget& classTree, beats::TBeatClassification& classification) {
    namespace node = views::morphologyNode;
    std::map<std::string, int> counts;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&classTree)); *it; ++it) {
        const int id = (*it)->data(0, Qt::UserRole).toInt();
        const QString text = (*it)->text(0);
        const int open = static_cast<int>(text.lastIndexOf(QLatin1Char('[')));
        // Searching from the end keeps brackets inside a label harmless: "N [12]" gives open = 2
        // and a length of 5 - 2 - 1 = 2, hence 12. Text that is no number counts as 0.
        const int count = text.mid(open + 1, text.lastIndexOf(QLatin1Char(']')) - open - 1).toInt();
        if (id == node::kFalse) {
            counts[kFalseBeat] = count;
        } else if (id == node::kUnclassified) {
            // Stored even when zero, unlike the labels below, which get no key at zero.
            counts[kUnclassifiedBeat] = count;
        } else if (id >= node::kFirstLabel && count > 0) {
            counts[classification.getLabel(id - node::kFirstLabel)] = count;
        }
    }
    return counts;
}

std::string countDisagreements(const std::map<std::string, int>& recordedBeats,
                               const std::map<std::string, int>& morphologyBeats,
                               const std::vector<std::string>& summary) {
    std::string problems;
    // Map equality also compares keys, so a zero entry on one side alone is a disagreement.
    if (morphologyBeats != recordedBeats) problems += " the morphology tree counts other beats;";
    int total = 0;
    for (const auto& [label, count] : recordedBeats) {
        if (label == kFalseBeat || label == kUnclassifiedBeat ||
            beats::TBeatClassification::findBasicType(label.c_str()) == analysis::basicTypes::U)
            continue;
        total += count;
        // The trailing " - (" ends the number: "N: 12 - (" does not match a row starting "N: 120 -
        // (".
        const std::string row = label + ": " + std::to_string(count) + " - (";
        bool listed = false;
        for (const std::string& line : summary) listed |= line.starts_with(row);
        if (!listed) problems += " the summary lacks \"" + row + "\";";
    }
    bool totalListed = false;
    for (const std::string& line : summary) totalListed |= line == "Total: " + std::to_string(total);
    if (!totalListed) problems += " the summary lacks the total of " + std::to_string(total) + " beats;";
    return problems;
}

} // namespace zazudi::test
