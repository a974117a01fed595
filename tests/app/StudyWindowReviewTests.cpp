// The review's edits made in the study window the main window opens, on a real study (record 208,
// made by zazudi-process from the shared record): the main window brings the results up to date
// after each edit while a results view shows, as it does for the user; then the window is closed by
// its close box, in its own order, with the hourly edit grid still open, and the study is opened
// again by "Abrir estudio". Every edit must be there, the deleted episode must not come back with
// any of the recomputations, and the views must count the beats the records hold.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ReviewFigures.h"
#include "ScriptedPrompts.h"
#include "ScriptedRoad.h"
#include "WorkflowTestSupport.h"
#include "analysis/TEventList.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "components/TLinearEcgDisplay.h"
#include "platform/Folders.h"
#include "platform/Prompts.h"
#include "study/TZazudiStudy.h"
#include "views/ArrhythmiaCategories.h"
#include "views/MorphologyTree.h"
#include "views/TFrameArrhythmia.h"
#include "views/TFrameClassification.h"
#include "views/TFrameDataView.h"
#include "views/TFrameECG.h"
#include "views/TFrameTables.h"

namespace zazudi::app {
namespace {

using enum Command;

constexpr const char* kRecord = "208";
constexpr std::int32_t kStudyId = 1;
constexpr const char* kFalse = test::kFalseBeat;
constexpr const char* kUnclassified = test::kUnclassifiedBeat;
using test::treeTexts;
// The arrhythmia view's categories: ventricular pairs, and the record's one tachycardia episode.
constexpr int kPairs = 0;
constexpr int kTachycardia = 10;
// The general table's ventricular column, where the physician types the first hour's count.
constexpr int kVentricularColumn = 5;

// What the study window shows of the study, and the beats as their records have them.
struct Figures {
    std::map<std::string, int> recordedBeats;    // label (or kFalse, kUnclassified): beats whose record names it
    std::map<std::string, int> morphologyBeats;  // the same, as the morphology tree counts them
    std::vector<std::string> arrhythmia;         // the category tree's captions
    std::vector<std::string> summary;            // the report-data summary beside the conclusion
    std::string firstHourVentricular;            // the general table's cell
};

// A main window over a data folder holding the processed record, answering the open-study dialog
// with its study.
class StudyWindowReview : public testing::Test {
protected:
    StudyWindowReview()
        : db_([] {
              if (!test::missingSharedRecords()) test::copyProcessedRecord(kRecord, platform::dataFolder());
              return std::make_unique<database::TRawFileZazudiDatabase>();
          }) {
        dialogs_.chosenStudy = kStudyId;
        form_.setRoadDialogs(dialogs_);
        form_.resize(1280, 800);
        form_.show();
        // The test's beat labels are not the catalogue's, which the main window's start reports:
        // no part of the review.
        shownAtStart_ = prompts_->messages();
    }

    // "Abrir estudio", as the user gives it: the main window's own study window, analysed and with
    // its results computed.
    TMDIChild* open() {
        form_.action(FileOpen)->trigger();
        settle();
        QMdiSubWindow* sub = form_.fMain()->activeSubWindow();
        return sub ? qobject_cast<TMDIChild*>(sub->widget()) : nullptr;
    }
    // The close box of the window's frame.
    void closeByCloseBox() {
        form_.fMain()->activeSubWindow()->close();
        settle();
    }
    // The main window's updates wait for the edit's own work to end: let them run.
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    void show(Command view) {
        if (!form_.action(view)->isChecked()) form_.action(view)->trigger();
        settle();
    }

    static std::string labelOf(study::TZazudiStudy& study, std::int32_t id) {
        beats::TBeat beat;
        if (!study.beatList->getBeat(id, beat)) return "unreadable";
        return test::recordedLabel(beat, *study.beatClassification);
    }
    static std::int32_t firstBeatLabelled(study::TZazudiStudy& study, const std::string& label, std::int32_t from) {
        for (std::int32_t id = from; id < study.beatList->getCount(); ++id) {
            if (labelOf(study, id) == label) return id;
        }
        return -1;
    }
    static int labelIndex(study::TZazudiStudy& study, const std::string& label) {
        for (int i = 0; const char* known = study.beatClassification->getLabel(i); ++i) {
            if (label == known) return i;
        }
        return -1;
    }
    static int countOf(study::TZazudiStudy& study, int code) {
        const analysis::TValue* count = views::ArrhythmiaCategories::countOf(study, *views::ArrhythmiaCategories::find(code));
        return count ? static_cast<int>(count->value) : -1;
    }
    static void selectCategory(TMDIChild& window, int code) {
        const auto tree = views::ArrhythmiaCategories::tree(*window.study());
        for (std::size_t i = 0; i < tree.size(); ++i) {
            if (tree[i].code == code) window.frameArrhythmia().selectNode(static_cast<int>(i));
        }
    }
    // The rows chosen in the category's list, deleted with "Borrar evento".
    struct Deletion {
        std::vector<std::string> rows;
        std::string following;  // the row after them, else the one before them; empty for none
    };
    static Deletion deleteRows(TMDIChild& window, int code, int first, int rows) {
        selectCategory(window, code);
        QListWidget& list = window.frameArrhythmia().listArrhythmia();
        Deletion deletion;
        if (list.count() < first + rows) return deletion;
        list.setCurrentRow(first, QItemSelectionModel::ClearAndSelect);
        for (int i = first; i < first + rows; ++i) {
            list.item(i)->setSelected(true);
            deletion.rows.push_back(list.item(i)->text().toStdString());
        }
        const QListWidgetItem* kept = first + rows < list.count() ? list.item(first + rows) : list.item(first - 1);
        if (kept) deletion.following = kept->text().toStdString();
        window.frameArrhythmia().actionDelete().trigger();
        return deletion;
    }
    static std::string selectedRow(TMDIChild& window) {
        const QListWidgetItem* current = window.frameArrhythmia().listArrhythmia().currentItem();
        return current ? current->text().toStdString() : std::string();
    }
    static std::vector<std::string> rowsOf(TMDIChild& window, int code) {
        selectCategory(window, code);
        const QListWidget& list = window.frameArrhythmia().listArrhythmia();
        std::vector<std::string> texts;
        for (int i = 0; i < list.count(); ++i) texts.push_back(list.item(i)->text().toStdString());
        return texts;
    }

    // Each view read as the user would bring it up; the tables are left on show, the view the
    // review ends in.
    Figures figures(TMDIChild& window) {
        study::TZazudiStudy& study = *window.study();
        Figures now;
        for (std::int32_t id = 0; id < study.beatList->getCount(); ++id) ++now.recordedBeats[labelOf(study, id)];
        show(ShowClassification);
        now.morphologyBeats = test::morphologyCounts(window.frameClassification().classTree(), *study.beatClassification);
        show(ShowArrhythmia);
        now.arrhythmia = treeTexts(window.frameArrhythmia().treeArrhythmia());
        show(ShowConclusion);
        now.summary = treeTexts(window.frameDataView().treeDataView());
        show(ShowTables);
        const QTableWidgetItem* cell = window.frameTables().table(views::HourlyTable::General).item(0, kVentricularColumn);
        now.firstHourVentricular = cell ? cell->text().toStdString() : std::string();
        return now;
    }

    // Where the views and the records tell different stories: the morphology tree's counts, and the
    // summary's rows and total of the labelled beats (the U labels aside).
    static std::string disagreements(const Figures& figures) {
        return test::countDisagreements(figures.recordedBeats, figures.morphologyBeats, figures.summary);
    }
    // The summary's ventricular total, as the report prints it.
    static std::string ventricularTotal(const Figures& figures) {
        bool inVentricular = false;
        for (const std::string& line : figures.summary) {
            if (line == "Extrasístoles Ventriculares") inVentricular = true;
            if (inVentricular && line.starts_with("Total: ")) return line;
        }
        return {};
    }

    test::WorkflowDatabase db_;
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
    test::ScriptedRoadDialogs dialogs_;
    TMainForm form_{db_.database()};
    std::vector<std::string> shownAtStart_;
};

TEST_F(StudyWindowReview, EditsSurviveTheWindowsCloseAndTheRecomputations) {
    ZAZUDI_SKIP_WITHOUT_SHARED_RECORDS();
    TMDIChild* window = open();
    ASSERT_NE(window, nullptr);
    study::TZazudiStudy& study = *window->study();
    ASSERT_TRUE(study.resultsValid);
    ASSERT_EQ(disagreements(figures(*window)), "") << "as opened";
    ASSERT_EQ(countOf(study, kTachycardia), 1) << "the record's one tachycardia episode";

    // A beat relabelled on the strip's popup menu, a results view on show: the main window
    // recomputes the results once the edit is over.
    show(ShowArrhythmia);
    const std::int32_t relabelled = firstBeatLabelled(study, "N", 100);
    ASSERT_GE(relabelled, 0);
    views::TFrameECG& strip = window->frameECG();
    strip.ecgDisplay().control().setSelectedBeatId(relabelled);
    strip.popupMenu().popup(strip.mapToGlobal(QPoint(10, 10)));
    settle();
    strip.popupMenu().hide();
    strip.reclassifyBeatMenu().actions().at(labelIndex(study, "S"))->trigger();
    settle();
    EXPECT_TRUE(study.resultsValid) << "the main window did not recompute after the relabel";
    EXPECT_EQ(labelOf(study, relabelled), "S");

    // The tachycardia episode and two ventricular pairs deleted in the arrhythmia view; each
    // deletion is followed by the main window's recomputation.
    const Deletion tachycardia = deleteRows(*window, kTachycardia, 0, 1);
    ASSERT_EQ(tachycardia.rows.size(), 1u);
    settle();
    EXPECT_TRUE(study.resultsValid) << "the main window did not recompute after the deletion";
    EXPECT_EQ(countOf(study, kTachycardia), 0) << "the recomputation brought the episode back";
    EXPECT_EQ(rowsOf(*window, kTachycardia), std::vector<std::string>{});
    // The row after the deleted pairs stays selected through the recomputation, "Borrar evento" on.
    const int pairs = countOf(study, kPairs);
    const Deletion deletedPairs = deleteRows(*window, kPairs, 1, 2);
    ASSERT_EQ(deletedPairs.rows.size(), 2u);
    settle();
    EXPECT_TRUE(study.resultsValid);
    EXPECT_EQ(selectedRow(*window), deletedPairs.following);
    EXPECT_TRUE(window->frameArrhythmia().actionDelete().isEnabled());
    EXPECT_EQ(countOf(study, kPairs), pairs - 2);
    const std::vector<std::string> pairsLeft = rowsOf(*window, kPairs);

    Figures beforeClose = figures(*window);
    EXPECT_EQ(disagreements(beforeClose), "") << "after the edits";

    // The first hour's ventricular count typed in the tables' edit grid, which is left open.
    show(ShowTables);
    views::TFrameTables& tables = window->frameTables();
    tables.table(views::HourlyTable::General).setCurrentCell(0, 1);
    tables.openEditor();
    ASSERT_TRUE(tables.rowEdit());
    tables.cellEdited(kVentricularColumn, QStringLiteral("7"));
    closeByCloseBox();
    EXPECT_EQ(form_.fMain()->subWindowList().size(), 0);
    EXPECT_FALSE(db_.database().isStudyOpen(kStudyId));
    EXPECT_EQ(prompts_->messages(), shownAtStart_) << "the close asked or failed";

    // Opened again: analysed and recomputed by the road, every edit there.
    window = open();
    ASSERT_NE(window, nullptr);
    study::TZazudiStudy& reopened = *window->study();
    const Figures after = figures(*window);
    EXPECT_EQ(disagreements(after), "") << "opened again";
    EXPECT_EQ(labelOf(reopened, relabelled), "S");
    EXPECT_EQ(countOf(reopened, kTachycardia), 0) << "the deleted episode came back";
    EXPECT_EQ(rowsOf(*window, kTachycardia), std::vector<std::string>{});
    EXPECT_EQ(countOf(reopened, kPairs), pairs - 2);
    EXPECT_EQ(rowsOf(*window, kPairs), pairsLeft);
    EXPECT_EQ(after.firstHourVentricular, "7");
    EXPECT_EQ(ventricularTotal(after), "Total: 7 latidos");
    EXPECT_EQ(after.recordedBeats, beforeClose.recordedBeats);
    EXPECT_EQ(after.morphologyBeats, beforeClose.morphologyBeats);
    EXPECT_EQ(after.arrhythmia, beforeClose.arrhythmia);
    // The summary as before the close, but for the ventricular total, now the typed column's.
    for (auto line = beforeClose.summary.begin(); line != beforeClose.summary.end(); ++line) {
        if (*line == "Extrasístoles Ventriculares") {
            line = std::find_if(line, beforeClose.summary.end(), [](const std::string& l) { return l.starts_with("Total: "); });
            if (line == beforeClose.summary.end()) break;
            *line = "Total: 7 latidos";
        }
    }
    EXPECT_EQ(after.summary, beforeClose.summary);
}

} // namespace
} // namespace zazudi::app
