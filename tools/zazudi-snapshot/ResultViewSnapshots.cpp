/*
 * Draws the arrhythmia view and the report-data summary over the study's computed analyses. The
 * arrhythmia picture first tries every node of the tree to find the fullest list worth showing.
 * The summary is drawn as it stands and then, if the study has edited results, again with typed
 * values that are removed afterwards. In both, the analyses are computed before the frame gets the
 * study, and the frame lets go of the study before it is destroyed.
 */
#include "ResultViewSnapshots.h"

#include <QApplication>
#include <QListWidget>
#include <memory>

#include "SnapshotContext.h"
#include "views/ArrhythmiaCategories.h"
#include "views/TFrameArrhythmia.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiStudy.h"
#include "views/TFrameDataView.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::tools {

void renderArrhythmiaView(SnapshotContext& context) {
    const std::unique_ptr<workflow::StudyAnalyses> analyses = context.computedAnalyses();
    study::TZazudiStudy& study = context.study();
    views::TFrameArrhythmia frame;
    frame.resize(900, 320);
    frame.setStudy(&study);
    // With no suitable node these stay as they are, and node 0 is shown.
    int busiest = 0;
    std::size_t most = 0;
    for (int node = 0; node < static_cast<int>(views::ArrhythmiaCategories::kNodeCount); ++node) {
        // Selecting a node fills the list, so the counts come from the view itself.
        frame.selectNode(node);
        // Pairs and triplets show their clock time alone; the picture shows a category with details.
        const views::ArrhythmiaCategory* category = views::ArrhythmiaCategories::find(frame.selectedCode());
        if (!category || category->detail == views::ArrhythmiaDetail::None) continue;
        // Strictly greater, so the first of equal nodes wins: counts of 4, 9 and 9 choose the
        // second.
        if (static_cast<std::size_t>(frame.listArrhythmia().count()) > most) {
            most = static_cast<std::size_t>(frame.listArrhythmia().count());
            busiest = node;
        }
    }
    // The search ended on the last node, so the chosen one has to be selected again.
    frame.selectNode(busiest);
    frame.listArrhythmia().setCurrentRow(0);
    frame.show();
    QApplication::processEvents();
    context.save(frame, "arrhythmia-view");
    frame.setStudy(nullptr);
}

void renderDataView(SnapshotContext& context) {
    const std::unique_ptr<workflow::StudyAnalyses> analyses = context.computedAnalyses();
    views::TFrameDataView frame;
    frame.resize(300, 720);
    frame.setStudy(&context.study());
    frame.updateView();
    frame.show();
    QApplication::processEvents();
    context.save(frame, "data-view");
    // The physician types 12 supraventricular beats for the first hour and clears the bradycardia
    // column in the tables: the totals beside them follow, as on the printed report. In memory only.
    study::TZazudiStudy& study = context.study();
    if (study.editedResults != nullptr) {
        constexpr const char* supraventricular = "PSVC/TOTAL_COUNT_PER_HOUR";
        constexpr const char* bradycardia = "ARRHYTHMIA/BRADY_COUNT_PER_HOUR";
        const int hours = study.getHourCount();
        study.editedResults->setGroupValue(supraventricular, 0, 12.0);
        // A typed zero is an entry of its own, unlike no entry, so the column is cleared by
        // setting every hour.
        for (int hour = 0; hour < hours; ++hour) study.editedResults->setGroupValue(bradycardia, hour, 0.0);
        // The frame is told to read the results again, since the edits were made behind it.
        frame.updateView();
        QApplication::processEvents();
        context.save(frame, "data-view-edited");
        study.editedResults->removeGroupValue(supraventricular, 0);
        for (int hour = 0; hour < hours; ++hour) study.editedResults->removeGroupValue(bradycardia, hour);
    }
    frame.setStudy(nullptr);
}

} // namespace zazudi::tools
