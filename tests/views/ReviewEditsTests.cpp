// The review's edits on a real study, each made through the view and the command the physician
// uses: zazudi-process made the study from a shared record, and the views are those of the study
// window, all shown. After each command the results are brought up to date as the main window does
// for a shown results view; then every view's figures must agree with the study's beat records and
// show the change (the beat data pane too, for the strip's beat), and the study closed as the study
// window closes it and opened again must show the same figures. No command keeps an undo list: where
// a command has its inverse (a false beat or an RR restored) the inverse is the way back, and it must
// make the edited beats beats again, as the views and the reopened study show.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClusterTestSupport.h"
#include "ReviewFigures.h"
#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "ScriptedRoad.h"
#include "WorkflowTestSupport.h"
#include "analysis/TValue.h"
#include "analysis/TZazudiAnalysis.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "components/BeatClassGridControl.h"
#include "components/BeatSelectionGridControl.h"
#include "components/CellGridControl.h"
#include "components/RtfTextEdit.h"
#include "components/TBeatClassDisplay.h"
#include "components/TBeatSelectionDisplay.h"
#include "components/TLinearEcgDisplay.h"
#include "database/PhraseLibrary.h"
#include "dialogs/ModalRunner.h"
#include "platform/Folders.h"
#include "platform/Prompts.h"
#include "study/EditedColumnTotal.h"
#include "study/TZazudiStudy.h"
#include "views/ArrhythmiaCategories.h"
#include "views/ArrhythmiaEventDeletion.h"
#include "views/MorphologyTree.h"
#include "views/TFormEventEditor.h"
#include "views/TFrameArrhythmia.h"
#include "views/TFrameClassification.h"
#include "views/TFrameConclusionView.h"
#include "views/TFrameData.h"
#include "views/TFrameDataView.h"
#include "views/TFrameECG.h"
#include "views/TFrameEvents.h"
#include "views/TFrameRichEdit.h"
#include "views/TFrameTables.h"
#include "workflow/StoredStudyRoads.h"

namespace zazudi::views {
namespace {

using platform::MessageButton;

// MIT-BIH record 208: some 990 ventricular and 370 fusion beats, many of them in pairs and bigeminy.
constexpr const char* kRecord = "208";
constexpr std::int32_t kStudyId = 1;
constexpr const char* kFalse = test::kFalseBeat;
constexpr const char* kUnclassified = test::kUnclassifiedBeat;
using test::treeTexts;

// What the physician reads in the views, and the beats as their records have them.
struct Figures {
    std::map<std::string, int> recordedBeats;  // label (or kFalse, kUnclassified): beats whose record names it
    std::map<std::string, int> morphologyBeats; // the same, as the morphology tree counts them
    std::vector<std::string> summary;           // the report-data summary beside the conclusion
    std::vector<std::string> beatPane;          // the beat data pane: the strip's current beat
    std::vector<std::string> arrhythmia;        // the category tree's captions
    std::vector<std::string> events;            // the events view's rows
    std::vector<std::string> tables;            // every cell of the three hourly tables
    std::string conclusion;
    // The ventricular total the summary must show: the edited hourly column's sum where the
    // physician typed one, else the beats of the classes labelled V or a V subtype.
    int ventricularTotal = 0;
};

// The views of the study window that show what the edits change, each shown in a window of its own
// over the same study, and the commands that reach them.
class ReviewEdits {
public:
    ReviewEdits()
        : db_([] {
              if (!test::missingSharedRecords()) test::copyProcessedRecord(kRecord, platform::dataFolder());
              return std::make_unique<database::TRawFileZazudiDatabase>();
          }),
          phrases_(std::make_shared<database::PhraseLibrary>(platform::dataFolder(), "ES")),
          morphology(db_.database()),
          strip(db_.database()),
          conclusion(db_.database(), phrases_),
          eventEditor_(platform::dataFolder()) {
        phrases_->load();
        events.setEventEditor([this](EventEditorFields& fields) { return eventEditor_.edit(fields); });
        // As the study window does: the pane shows the strip's current beat.
        QObject::connect(&strip, &TFrameECG::selectBeat, &beatPane, [this] { beatPane.setBeat(strip.selectedBeatId()); });
        for (QWidget* frame : frames()) {
            frame->resize(1000, 500);
            frame->show();
        }
    }
    ~ReviewEdits() {
        if (study_) close();
    }

    // Opened as the main window's "Abrir estudio" opens it: analysed, its results computed.
    void open() {
        dialogs_.chosenStudy = kStudyId;
        workflow::StoredStudyRoads(db_.database(), dialogs_, host_).open();
        study_ = host_.activeStudy();
        ASSERT_NE(study_, nullptr);
        for (StudyFrame* frame : frames()) frame->setStudy(study_);
        dataView.updateView();
    }
    // Closed in the study window's order: the hourly edit grid and the conclusion end first, the
    // edits are written, the frames let go, then the analyses and the study go.
    void close() {
        EXPECT_TRUE(tables.closeEdit());
        EXPECT_TRUE(conclusion.FrameExit());
        db_.database().flushStudy(*study_);
        for (StudyFrame* frame : frames()) frame->setStudy(nullptr);
        EXPECT_TRUE(host_.closeStudyWindow(*study_));
        study_ = nullptr;
    }
    // The summary stands beside the conclusion only, and the study window rebuilds it each time it
    // shows it: after an edit made in another view it is read as the physician sees it next.
    void showSummary() { dataView.updateView(); }
    // The main window's automatic update while a results view is shown: once the edit is over.
    void followResults() {
        QApplication::processEvents();
        if (!study_->resultsValid) host_.updateStudyResults(*study_);
        QApplication::processEvents();
    }

    study::TZazudiStudy& study() { return *study_; }
    beats::TBeatClassification& classification() { return *study_->beatClassification; }

    beats::TBeat beat(std::int32_t id) {
        beats::TBeat read;
        EXPECT_TRUE(study_->beatList->getBeat(id, read)) << id;
        return read;
    }
    std::string labelOf(const beats::TBeat& read) { return test::recordedLabel(read, classification()); }
    // The first beat from the id on whose class carries the label; -1 for none.
    std::int32_t firstBeatLabelled(const std::string& label, std::int32_t from = 0) {
        for (std::int32_t id = from; id < study_->beatList->getCount(); ++id) {
            if (labelOf(beat(id)) == label) return id;
        }
        return -1;
    }
    int labelIndex(const std::string& label) {
        for (int i = 0; const char* known = classification().getLabel(i); ++i) {
            if (label == known) return i;
        }
        ADD_FAILURE() << "no label " << label;
        return -1;
    }
    // The smallest class of the label, so that a class edit stays readable in a failure.
    const beats::TBeatClass* smallestClass(const std::string& label) {
        const beats::TBeatClass* smallest = nullptr;
        for (beats::TBeatClass* c = classification().getFirstClass(); c; c = classification().getNextClass()) {
            if (c->getLabel() == label && (!smallest || c->getBeatIds().size() < smallest->getBeatIds().size()))
                smallest = c;
        }
        return smallest;
    }

    Figures figures() {
        Figures now;
        for (std::int32_t id = 0; id < study_->beatList->getCount(); ++id) ++now.recordedBeats[labelOf(beat(id))];
        now.morphologyBeats = test::morphologyCounts(morphology.classTree(), classification());
        now.summary = treeTexts(dataView.treeDataView());
        now.beatPane = treeTexts(beatPane.treeData());
        now.arrhythmia = treeTexts(arrhythmia.treeArrhythmia());
        now.events = treeTexts(events.listEvents());
        for (const HourlyTable which : {HourlyTable::General, HourlyTable::Bradycardia, HourlyTable::ST}) {
            const QTableWidget& table = tables.table(which);
            for (int row = 0; row < table.rowCount(); ++row) {
                std::string cells;
                for (int column = 0; column < table.columnCount(); ++column) {
                    const QTableWidgetItem* cell = table.item(row, column);
                    cells += (column ? " | " : "") + (cell ? cell->text().toStdString() : std::string());
                }
                now.tables.push_back(cells);
            }
        }
        now.conclusion = study_->properties["conclusion"];
        if (const std::optional<double> edited = study::editedColumnTotal(*study_, "PVC/TotalCount", "PVC")) {
            now.ventricularTotal = static_cast<int>(*edited);
        } else {
            for (const auto& [label, count] : now.recordedBeats) {
                if (label != kFalse && label != kUnclassified &&
                    beats::TBeatClassification::findBasicType(label.c_str()) == analysis::basicTypes::V)
                    now.ventricularTotal += count;
            }
        }
        return now;
    }

    // The category's node selected, as a click selects it; false when the tree has none.
    bool showCategory(int code) {
        const auto tree = ArrhythmiaCategories::tree(*study_);
        for (std::size_t i = 0; i < tree.size(); ++i) {
            if (tree[i].code == code) {
                arrhythmia.selectNode(static_cast<int>(i));
                return true;
            }
        }
        return false;
    }

    QMenu& openStripPopup() {
        strip.popupMenu().popup(strip.mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
        strip.popupMenu().hide();
        QApplication::processEvents();
        return strip.popupMenu();
    }

    test::ScriptedPrompts& prompts() { return *prompts_; }
    test::ScriptedModalRunner& runner() { return *runner_; }

private:
    const test::RRLabels rrLabels_;
    test::WorkflowDatabase db_;
    std::shared_ptr<database::PhraseLibrary> phrases_;
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
    std::shared_ptr<test::ScriptedModalRunner> runner_ = std::make_shared<test::ScriptedModalRunner>();
    dialogs::ScopedModalRunner scopedRunner_{runner_};
    test::ScriptedRoadDialogs dialogs_;
    test::FakeWindowHost host_{db_.database()};
    study::TZazudiStudy* study_ = nullptr;

public:
    TFrameClassification morphology;
    TFrameECG strip;
    TFrameArrhythmia arrhythmia;
    TFrameEvents events;
    TFrameTables tables;
    TFrameConclusionView conclusion;
    TFrameDataView dataView;
    TFrameData beatPane;

private:
    TFormEventEditor eventEditor_;

    std::vector<StudyFrame*> frames() {
        return {&morphology, &strip, &arrhythmia, &events, &tables, &conclusion, &dataView, &beatPane};
    }
};

// The figures of the views agree with the beat records: the morphology tree counts every label's
// beats, and the summary lists the same (the U labels aside), their total, and the ventricular
// beats among the ectopy.
std::string disagreements(const Figures& figures) {
    std::string problems = test::countDisagreements(figures.recordedBeats, figures.morphologyBeats, figures.summary);
    const auto ventricular = std::find(figures.summary.begin(), figures.summary.end(), "Extrasístoles Ventriculares");
    const std::string ventricularRow = "Total: " + std::to_string(figures.ventricularTotal) + " latidos";
    if (ventricular == figures.summary.end() || std::next(ventricular) == figures.summary.end() ||
        *std::next(ventricular) != ventricularRow)
        problems += " the summary's ventricular ectopy lacks \"" + ventricularRow + "\";";
    return problems;
}

// One edit through its view. make runs the command and says what it changed: the beats it edited
// and what each is now (a label or kFalse; the beats after them may follow by their rhythm, as every
// beat edit reclassifies them); the case's check then reads the figures after it, and again after the
// study was opened anew. The inverse, where the command has one, makes the edited beats beats again.
struct Change {
    std::map<std::int32_t, std::string> beats;
    std::string paneRow = {};  // a row the beat data pane shows of the strip's beat after the edit; empty: none
    std::function<void(ReviewEdits&, const Figures& before, const Figures& after)> check = nullptr;
    std::function<void(ReviewEdits&)> inverse = nullptr;
};

struct EditCase {
    const char* name;
    bool besideSummary;  // made while the summary shows: on the strip below it, or in the conclusion
    std::function<Change(ReviewEdits&)> make;
};

// The event editor's answer: the description typed, then OK.
test::ScriptedModalRunner::Answer typedDescription(const char* description) {
    return [description](QDialog& dialog) {
        static_cast<TFormEventEditor&>(dialog).comboHistorial().setEditText(QString::fromUtf8(description));
        dialog.accept();
        return dialog.result();
    };
}

// Ctrl+click on the grid's first cells.
void flagCells(components::CellGridControl& grid, int count) {
    const int columns = grid.visibleColumns();
    for (int position = 0; position < count; ++position) {
        grid.mouseDown(components::MouseButton::Left, {false, true}, position % columns * grid.cellWidth() + 5,
                       position / columns * grid.cellHeight() + 5);
    }
}

// Every beat of the class, each to become what the edit makes of it.
std::map<std::int32_t, std::string> membersBecoming(const beats::TBeatClass& beatClass, const std::string& state) {
    std::map<std::int32_t, std::string> members;
    for (const std::int32_t id : beatClass.getBeatIds()) members[id] = state;
    return members;
}

void PrintTo(const EditCase& value, std::ostream* out) { *out << value.name; }

// Selects the beat on the strip and opens and closes its popup menu, which enables the items for it.
void selectOnStrip(ReviewEdits& review, std::int32_t id) {
    review.strip.ecgDisplay().control().setSelectedBeatId(id);
    review.openStripPopup();
}

std::vector<EditCase> editCases() {
    return {
        {"StripRelabelsABeat", true,
         [](ReviewEdits& review) {
             const std::int32_t id = review.firstBeatLabelled("N", 100);
             selectOnStrip(review, id);
             review.strip.reclassifyBeatMenu().actions().at(review.labelIndex("S"))->trigger();
             return Change{{{id, "S"}}, "Tipo= S"};
         }},
        {"StripMarksAFalseBeat", true,
         [](ReviewEdits& review) {
             const std::int32_t id = review.firstBeatLabelled("N", 200);
             selectOnStrip(review, id);
             review.strip.deleteItem().trigger();
             return Change{{{id, kFalse}}, "Falso latido", nullptr, [id](ReviewEdits& r) {
                               selectOnStrip(r, id);
                               r.strip.restoreItem().trigger();
                           }};
         }},
        // A beat whose RR is annulled leaves its class for the unclassified beats; restoring the RR
        // gives it back its RR only.
        {"StripAnnulsAnRR", true,
         [](ReviewEdits& review) {
             const std::int32_t id = review.firstBeatLabelled("N", 400);
             selectOnStrip(review, id);
             EXPECT_TRUE(review.strip.deleteRRAction().isEnabled());
             review.strip.deleteRRAction().trigger();
             return Change{{{id, kUnclassified}}, "Tipo= No clasificado",
                           [id](ReviewEdits& r, const Figures&, const Figures&) {
                               EXPECT_LE(r.beat(id).getValue(beats::TBeat::RR), 0.0);
                           },
                           [id](ReviewEdits& r) {
                               selectOnStrip(r, id);
                               EXPECT_TRUE(r.strip.restoreRRAction().isEnabled());
                               r.strip.restoreRRAction().trigger();
                               EXPECT_GT(r.beat(id).getValue(beats::TBeat::RR), 0.0);
                           }};
         }},
        {"MorphologyRelabelsAClass", false,
         [](ReviewEdits& review) {
             const beats::TBeatClass* chosen = review.smallestClass("V");
             if (!chosen) throw std::runtime_error("no V class");
             Change change{membersBecoming(*chosen, "F")};
             review.morphology.showBeat(chosen->getBeatIds().front());
             EXPECT_EQ(review.morphology.classDisplay().control().selectedClassId(), chosen->getId());
             review.morphology.reclassifyClasses(review.labelIndex("F"));
             return change;
         }},
        // Two classes flagged with Ctrl+click in the class grid take one label together.
        {"MorphologyRelabelsTwoClassesTogether", false,
         [](ReviewEdits& review) {
             review.morphology.showBeat(review.firstBeatLabelled("V"));
             components::BeatClassGridControl& classes = review.morphology.classDisplay().control();
             flagCells(classes.grid(), 2);
             const std::vector<int> flagged = classes.getMultipleSelectionClasses();
             EXPECT_EQ(flagged.size(), 2u);
             Change change;
             for (const int id : flagged) {
                 const beats::TBeatClass* beatClass = review.classification().getClass(id);
                 if (!beatClass) throw std::runtime_error("a flagged class is missing");
                 EXPECT_EQ(beatClass->getLabel(), "V");
                 change.beats.merge(membersBecoming(*beatClass, "F"));
             }
             review.morphology.reclassifyClasses(review.labelIndex("F"));
             return change;
         }},
        {"MorphologyDeletesAClass", false,
         [](ReviewEdits& review) {
             const beats::TBeatClass* chosen = review.smallestClass("V");
             if (!chosen) throw std::runtime_error("no V class");
             Change change{membersBecoming(*chosen, kFalse)};
             review.morphology.showBeat(chosen->getBeatIds().front());
             review.prompts().answer(MessageButton::Yes);
             review.morphology.deleteGroups();
             return change;
         }},
        // Two beats flagged with Ctrl+click in the beat grid go together into one new class.
        {"MorphologyJoinsTwoBeatsInANewClass", false,
         [](ReviewEdits& review) {
             const std::int32_t first = review.firstBeatLabelled("N", 500);
             review.morphology.showBeat(first);
             flagCells(review.morphology.beatsDisplay().control().grid(), 2);
             const std::vector<int> flagged = review.morphology.beatsDisplay().control().getMultipleSelectionBeats();
             EXPECT_EQ(flagged.size(), 2u);
             Change change;
             for (const int id : flagged) change.beats[id] = "S";
             review.morphology.reclassifyBeats(review.labelIndex("S"));
             change.check = [flagged](ReviewEdits& r, const Figures&, const Figures&) {
                 ASSERT_EQ(flagged.size(), 2u);
                 const std::int32_t joined = r.beat(flagged[0]).classId;
                 EXPECT_EQ(r.beat(flagged[1]).classId, joined);
                 const beats::TBeatClass* beatClass = r.classification().getClass(joined);
                 ASSERT_NE(beatClass, nullptr);
                 EXPECT_EQ(beatClass->getBeatIds().size(), 2u) << "a class of its own";
             };
             return change;
         }},
        {"MorphologyMarksAFalseBeat", false,
         [](ReviewEdits& review) {
             const std::int32_t id = review.firstBeatLabelled("V", 300);
             review.morphology.showBeat(id);
             review.morphology.deleteBeats();
             return Change{{{id, kFalse}}, "", nullptr, [id](ReviewEdits& r) {
                               r.morphology.showBeat(id);
                               r.morphology.restoreBeat();
                           }};
         }},
        {"EventsAddsAnEvent", false,
         [](ReviewEdits& review) {
             review.runner().answer(typedDescription("Palpitaciones"));
             review.events.newEvent();
             return Change{{}, "", [](ReviewEdits&, const Figures& before, const Figures& after) {
                               ASSERT_EQ(after.events.size(), before.events.size() + 1);
                               bool shown = false;
                               for (const std::string& row : after.events) shown |= row.find("Palpitaciones") != std::string::npos;
                               EXPECT_TRUE(shown);
                           }};
         }},
        {"EventsEditsAnEvent", false,
         [](ReviewEdits& review) {
             review.runner().answer(typedDescription("Mareo"));
             review.events.newEvent();
             review.events.selectRow(0);
             review.runner().answer(typedDescription("Mareo al subir escaleras"));
             review.events.editEvent();
             return Change{{}, "", [](ReviewEdits&, const Figures&, const Figures& after) {
                               ASSERT_EQ(after.events.size(), 1u);
                               EXPECT_NE(after.events[0].find("Mareo al subir escaleras"), std::string::npos) << after.events[0];
                           }};
         }},
        {"EventsDeletesAnEvent", false,
         [](ReviewEdits& review) {
             review.runner().answer(typedDescription("Mareo")).answer(typedDescription("Palpitaciones"));
             review.events.newEvent();
             review.events.newEvent();
             for (int row = 0; row < review.events.rowCount(); ++row) {
                 review.events.selectRow(row);
                 if (review.events.listEvents().currentItem()->text(1) == QStringLiteral("Mareo")) break;
             }
             review.prompts().answer(MessageButton::Yes);
             review.events.deleteEvent();
             return Change{{}, "", [](ReviewEdits&, const Figures&, const Figures& after) {
                               ASSERT_EQ(after.events.size(), 1u);
                               EXPECT_NE(after.events[0].find("Palpitaciones"), std::string::npos) << after.events[0];
                           }};
         }},
        {"TablesTakeAnHourlyValue", false,
         [](ReviewEdits& review) {
             QTableWidget& general = review.tables.table(HourlyTable::General);
             general.setCurrentCell(0, 1);
             review.tables.openEditor();
             EXPECT_TRUE(review.tables.rowEdit());
             review.tables.cellEdited(5, QStringLiteral("7"));
             review.tables.endEdit();
             return Change{{}, "", [](ReviewEdits& r, const Figures&, const Figures& after) {
                               EXPECT_EQ(r.tables.table(HourlyTable::General).item(0, 5)->text().toStdString(), "7");
                               bool total = false;
                               bool inVentricular = false;
                               for (const std::string& line : after.summary) {
                                   if (line == "Extrasístoles Ventriculares") inVentricular = true;
                                   if (inVentricular && line.starts_with("Total: ")) {
                                       total = line == "Total: 7 latidos";
                                       break;
                                   }
                               }
                               EXPECT_TRUE(total) << "the summary's ventricular total is the edited column's";
                           }};
         }},
        {"ConclusionIsSaved", true,
         [](ReviewEdits& review) {
             review.conclusion.FrameEnter();
             review.conclusion.frmConclusionEdit().richEditText().setPlainText(
                 QStringLiteral("Ritmo sinusal. Extrasístoles ventriculares frecuentes, en pares y tripletas."));
             EXPECT_TRUE(review.conclusion.frmConclusionEditActionSaveExecute());
             return Change{{}, "", [](ReviewEdits&, const Figures&, const Figures& after) {
                               EXPECT_NE(after.conclusion.find("en pares y tripletas"), std::string::npos);
                           }};
         }},
    };
}

class ReviewEditsTest : public testing::TestWithParam<EditCase> {
protected:
    // The figures as the physician reads them after an edit, the summary shown again where it was
    // hidden by the view the edit was made in.
    Figures figuresAfterEdit(ReviewEdits& review) {
        if (!GetParam().besideSummary) review.showSummary();
        return review.figures();
    }
    // The edited beats as the change says; a text naming those that are not.
    static std::string stateOfEditedBeats(ReviewEdits& review, const Change& change) {
        std::string problems;
        for (const auto& [id, state] : change.beats) {
            const std::string now = review.labelOf(review.beat(id));
            if (now != state) problems += " beat " + std::to_string(id) + " is " + now + ", not " + state + ";";
        }
        return problems;
    }
};

TEST_P(ReviewEditsTest, ViewsFollowTheEditAndShowItAgainAfterReopening) {
    ZAZUDI_SKIP_WITHOUT_SHARED_RECORDS();
    ReviewEdits review;
    review.open();
    if (HasFatalFailure()) return;
    const Figures before = review.figures();
    ASSERT_EQ(disagreements(before), "") << "as opened";

    const Change change = GetParam().make(review);
    review.followResults();
    const Figures after = figuresAfterEdit(review);
    EXPECT_EQ(disagreements(after), "") << "after the edit";
    EXPECT_EQ(stateOfEditedBeats(review, change), "");
    if (!change.paneRow.empty()) {
        EXPECT_NE(std::find(after.beatPane.begin(), after.beatPane.end(), change.paneRow), after.beatPane.end())
            << "the beat data pane lacks \"" << change.paneRow << "\"";
    }
    if (change.check) change.check(review, before, after);
    EXPECT_EQ(review.prompts().answersLeft(), 0u) << "a question not asked";
    EXPECT_EQ(review.runner().answersLeft(), 0u) << "a dialog not shown";

    review.close();
    review.open();
    if (HasFatalFailure()) return;
    const Figures reopened = review.figures();
    EXPECT_EQ(reopened.recordedBeats, after.recordedBeats);
    EXPECT_EQ(reopened.morphologyBeats, after.morphologyBeats);
    EXPECT_EQ(reopened.summary, after.summary);
    EXPECT_EQ(reopened.arrhythmia, after.arrhythmia);
    EXPECT_EQ(reopened.events, after.events);
    EXPECT_EQ(reopened.tables, after.tables);
    EXPECT_EQ(reopened.conclusion, after.conclusion);
    EXPECT_EQ(stateOfEditedBeats(review, change), "") << "opened again";
    if (change.check) change.check(review, before, reopened);

    if (!change.inverse) return;
    change.inverse(review);
    review.followResults();
    const Figures undone = figuresAfterEdit(review);
    EXPECT_EQ(disagreements(undone), "") << "after the inverse";
    EXPECT_EQ(undone.recordedBeats.at(kFalse), before.recordedBeats.at(kFalse));
    for (const auto& [id, state] : change.beats) EXPECT_NE(review.labelOf(review.beat(id)), kFalse) << id;
    review.close();
    review.open();
    if (HasFatalFailure()) return;
    EXPECT_EQ(review.figures().recordedBeats, undone.recordedBeats) << "the inverse opened again";
}

INSTANTIATE_TEST_SUITE_P(Record, ReviewEditsTest, testing::ValuesIn(editCases()),
                         [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Deleting arrhythmia events in the arrhythmia view: the rows go, the row that followed them (the
// new last row when they were last) stays selected with "Borrar evento" available, and neither the
// results update nor a new opening brings them back.
struct DeletionCase {
    const char* name;
    int code;   // the category
    int first;  // the first row deleted; counted from the end when negative (-1: the last row)
    int rows;   // how many
};

void PrintTo(const DeletionCase& value, std::ostream* out) { *out << value.name; }

class ReviewDeletionsTest : public testing::TestWithParam<DeletionCase> {};

TEST_P(ReviewDeletionsTest, DeletedEventsStayDeletedAndTheRowAfterThemSelected) {
    ZAZUDI_SKIP_WITHOUT_SHARED_RECORDS();
    const DeletionCase& row = GetParam();
    ReviewEdits review;
    review.open();
    if (HasFatalFailure()) return;
    const ArrhythmiaCategory& category = *ArrhythmiaCategories::find(row.code);
    ASSERT_TRUE(review.showCategory(row.code));
    QListWidget& list = review.arrhythmia.listArrhythmia();
    const int first = row.first < 0 ? list.count() + row.first : row.first;
    const int end = first + row.rows;
    ASSERT_TRUE(first >= 0 && list.count() >= end) << "the record has too few events of the category";
    std::vector<std::string> deleted;
    for (int i = first; i < end; ++i) deleted.push_back(list.item(i)->text().toStdString());
    list.setCurrentRow(first, QItemSelectionModel::ClearAndSelect);
    for (int i = first + 1; i < end; ++i) list.item(i)->setSelected(true);
    // The row that followed them, else the one before them; none when the list empties.
    const QListWidgetItem* kept = end < list.count() ? list.item(end) : list.item(first - 1);
    const std::string following = kept ? kept->text().toStdString() : std::string();
    ASSERT_TRUE(review.arrhythmia.actionDelete().isEnabled());
    review.arrhythmia.actionDelete().trigger();

    const auto rows = [&list] {
        std::vector<std::string> texts;
        for (int i = 0; i < list.count(); ++i) texts.push_back(list.item(i)->text().toStdString());
        return texts;
    };
    const auto expectGone = [&](const char* when) {
        for (const std::string& text : rows()) {
            for (const std::string& gone : deleted) EXPECT_NE(text, gone) << when;
        }
        const analysis::TValue* total = ArrhythmiaCategories::countOf(review.study(), category);
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(static_cast<int>(total->value), list.count()) << when;
    };
    const auto expectSelected = [&](const char* when) {
        const QListWidgetItem* current = list.currentItem();
        EXPECT_EQ(current ? current->text().toStdString() : std::string(), following) << when;
        EXPECT_EQ(review.arrhythmia.actionDelete().isEnabled(), kept != nullptr) << when;
    };
    expectGone("deleted");
    expectSelected("deleted");

    // The results view shown has them brought up to date at once: the summary, shown again beside
    // the conclusion, counts the beats the deletion edited.
    review.followResults();
    review.showSummary();
    EXPECT_EQ(disagreements(review.figures()), "") << "after the results update";
    expectGone("after the results update");
    expectSelected("after the results update");
    const std::vector<std::string> left = rows();

    review.close();
    review.open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(review.showCategory(row.code));
    EXPECT_EQ(disagreements(review.figures()), "") << "opened again";
    expectGone("opened again");
    EXPECT_EQ(rows(), left);
}

// Record 208 has some 320 pairs, 25 bigeminies and one tachycardia episode.
INSTANTIATE_TEST_SUITE_P(Record, ReviewDeletionsTest,
                         testing::Values(DeletionCase{"TwoVentricularPairs", 0, 1, 2},
                                         DeletionCase{"TheLastBigeminy", 3, -1, 1},
                                         DeletionCase{"TheOnlyTachycardia", 10, 0, 1}),
                         [](const testing::TestParamInfo<DeletionCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::views
