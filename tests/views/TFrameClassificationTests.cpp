/*
 * Exercises the morphology view in a real window: a tree of labels beside a grid of classes and a
 * grid of beats, which have to agree on what is selected. The tests pick nodes, show beats, edit
 * the study, rename or add subtypes and send keys, then compare the tree's captions, the grids and
 * the classification. Message boxes and modal dialogs are replaced by scripted ones, so an answer
 * has to be queued before the action that opens the dialog.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ReviewStudy.h"
#include "ScriptedModalRunner.h"
#include "ScriptedPrompts.h"
#include "SubclassAnswer.h"
#include "WorkflowTestSupport.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "components/TBeatClassDisplay.h"
#include "components/TBeatSelectionDisplay.h"
#include "dialogs/ModalRunner.h"
#include "platform/FileIO.h"
#include "platform/Prompts.h"
#include "views/MorphologyTree.h"
#include "views/TFormCreateBeatSubclass.h"
#include "views/TFrameClassification.h"

namespace zazudi::views {
namespace {

using platform::MessageButton;

// A label's node is kFirstLabel plus its index in the classification, so this one goes with
// label(6), the last of the seven labels at the start.
constexpr int kSubtypeNode = morphologyNode::kFirstLabel + 6;  // "N/sub" of the review study

// The morphology view alone in a shown, active window, bound to the review study, with its subtype
// dialog.
class TFrameClassificationTest : public testing::Test {
protected:
    TFrameClassificationTest() : review_(db_.database()) {
        frame_.resize(900, 400);
        frame_.setSubclassDialog(&dialog_);
    }

    // The window must be active before a test relies on keyboard focus. The assertion leaves only
    // this helper: if the wait fails, the test is marked failed but still runs on. Tests that
    // count signals from the binding create their spy before this call.
    void open() {
        frame_.setStudy(&review_.study);
        frame_.show();
        frame_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
    }
    components::BeatClassGridControl& classes() { return frame_.classDisplay().control(); }
    components::BeatSelectionGridControl& beats() { return frame_.beatsDisplay().control(); }
    QTreeWidgetItem& root(int index) { return *frame_.classTree().topLevelItem(index); }
    std::string label(int index) { return review_.classification->getLabel(index); }
    std::int32_t firstOf(std::int32_t classId) { return review_.classification->getClass(classId)->getBeatIds().front(); }
    // Pending events are processed so that the focus change has taken effect before a test sends a
    // key or calls editKey.
    void focusBeats() {
        frame_.beatsDisplay().setFocus();
        QApplication::processEvents();
    }
    // The rename answered with the text typed into the dialog.
    void rename(const char* typed) {
        ASSERT_TRUE(frame_.selectNode(kSubtypeNode));
        // Queued first, because editSubclassName runs the dialog to its end before it returns.
        runner_->answer(test::subclassOk(QString::fromUtf8(typed)));
        frame_.editSubclassName();
    }

    test::WorkflowDatabase db_;
    test::ReviewStudy review_;
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
    std::shared_ptr<test::ScriptedModalRunner> runner_ = std::make_shared<test::ScriptedModalRunner>();
    dialogs::ScopedModalRunner scopedRunner_{runner_};
    // The frame keeps a pointer to the dialog and is bound to the study without being unbound, so
    // it is declared after both and therefore destroyed before them.
    TFormCreateBeatSubclass dialog_;
    TFrameClassification frame_{db_.database()};
};

// The spy exists before the study is set, so the single signal covers binding, showing and
// activating together.
TEST_F(TFrameClassificationTest, SetStudyShowsTheLargestClassAndReportsItsFirstBeatOnce) {
    QSignalSpy picked(&frame_, &TFrameClassification::selectBeat);
    open();
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(classes().selectedClassId(), review_.normalClass);
    EXPECT_EQ(beats().selectedClassId(), review_.normalClass);
    EXPECT_EQ(frame_.selectedBeatId(), firstOf(review_.normalClass));

    QTreeWidget& tree = frame_.classTree();
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(frame_.selectedNode(), morphologyNode::kClassified);
    EXPECT_TRUE(root(0).isExpanded());
    ASSERT_EQ(root(0).childCount(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(root(0).child(i)->data(0, Qt::UserRole).toInt(), morphologyNode::kFirstLabel + i);
    EXPECT_EQ(root(1).data(0, Qt::UserRole).toInt(), morphologyNode::kUnclassified);
    EXPECT_EQ(root(2).text(0).toStdString(),
              "Falsos latidos  [" + std::to_string(review_.falseBeats.size()) + "]");
    EXPECT_EQ(root(0).child(6)->text(0).toStdString(),
              "N/sub   [" + std::to_string(review_.classification->countBeats("N/sub")) + "]");
}

struct ShowBeatCase {
    const char* name;
    int node;
    bool classPanel;
};

class TFrameClassificationShowBeatTest : public TFrameClassificationTest,
                                          public testing::WithParamInterface<ShowBeatCase> {
protected:
    // Takes the last beat of each list, since a grid may already stand on the first one and the
    // test would then prove little.
    std::int32_t beatOf(int node) {
        if (node == morphologyNode::kUnclassified) return review_.unclassifiedBeats.back();
        if (node == morphologyNode::kFalse) return review_.falseBeats.back();
        return review_.classification->getClass(review_.subtypeClass)->getBeatIds().back();
    }
};

TEST_P(TFrameClassificationShowBeatTest, SelectsTheBeatsNodeWithoutReportingIt) {
    open();
    QSignalSpy picked(&frame_, &TFrameClassification::selectBeat);
    const std::int32_t beat = beatOf(GetParam().node);
    frame_.showBeat(beat);
    EXPECT_EQ(frame_.selectedNode(), GetParam().node);
    EXPECT_EQ(beats().selectedBeatId(), beat);
    EXPECT_EQ(beats().selectedClassId(), review_.beat(beat).classId);
    EXPECT_EQ(frame_.panelClass().isVisible(), GetParam().classPanel);
    EXPECT_EQ(picked.count(), 0);
    // The frame's selectedBeatId is not the grid's: the grid has moved to the shown beat, while
    // the frame still holds the one last reported, the first normal beat from open.
    EXPECT_EQ(frame_.selectedBeatId(), firstOf(review_.normalClass));
}

INSTANTIATE_TEST_SUITE_P(Beats, TFrameClassificationShowBeatTest,
                         testing::Values(ShowBeatCase{"Unclassified", morphologyNode::kUnclassified, false},
                                         ShowBeatCase{"False", morphologyNode::kFalse, false},
                                         ShowBeatCase{"Subtype", kSubtypeNode, true}),
                         [](const testing::TestParamInfo<ShowBeatCase>& info) { return std::string(info.param.name); });

TEST_F(TFrameClassificationTest, ShowBeatOfNoBeatChangesNothing) {
    open();
    // Beat ids start at 0, so the count is the first id that no beat has.
    frame_.showBeat(review_.beatList->getCount());
    EXPECT_EQ(frame_.selectedNode(), morphologyNode::kClassified);
    EXPECT_EQ(beats().selectedBeatId(), firstOf(review_.normalClass));
}

TEST_F(TFrameClassificationTest, AnEditKeepsTheNodeAndRefreshesTheCounts) {
    open();
    ASSERT_TRUE(frame_.selectNode(morphologyNode::kFirstLabel + 1));
    EXPECT_EQ(classes().selectedTypeLabel(), "V");
    // Looked up before the deletion, which may change what the class lists first.
    const std::int32_t ventricular = firstOf(review_.ventricularClass);
    review_.study.deleteBeat(ventricular, true);
    EXPECT_EQ(frame_.selectedNode(), morphologyNode::kFirstLabel + 1);
    EXPECT_EQ(classes().selectedTypeLabel(), "V");
    // falseBeats is the fixture's own record and does not grow with the edit, hence the + 1.
    EXPECT_EQ(root(2).text(0).toStdString(),
              "Falsos latidos  [" + std::to_string(review_.falseBeats.size() + 1) + "]");
}

// A hidden view is told of the edit and refreshes once shown.
TEST_F(TFrameClassificationTest, AHiddenViewRefreshesWhenShown) {
    open();
    frame_.hide();
    review_.study.deleteBeat(firstOf(review_.normalClass), true);
    const std::string before = "Falsos latidos  [" + std::to_string(review_.falseBeats.size()) + "]";
    // The edit has been made, yet the caption still shows the old count, because the refresh waits
    // for the view to be shown.
    EXPECT_EQ(root(2).text(0).toStdString(), before);
    frame_.show();
    EXPECT_EQ(root(2).text(0).toStdString(),
              "Falsos latidos  [" + std::to_string(review_.falseBeats.size() + 1) + "]");
}

class TFrameClassificationRenameTest : public TFrameClassificationTest,
                                        public testing::WithParamInterface<const char*> {};

// The names cover three clashes: the subtype's own present name, the same in capitals, and another
// subtype's name in different case. The label added here is appended after N/sub, so kSubtypeNode
// still points to N/sub. It goes straight into the classification, which is why updateView is
// called before the rename.
TEST_P(TFrameClassificationRenameTest, AnExistingNameIsRefused) {
    open();
    review_.classification->addSubtypeLabel(0, "otro");
    frame_.updateView();
    rename(GetParam());
    EXPECT_EQ(prompts_->messages(),
              std::vector<std::string>{"Subtipo existente. Debe ingresar otro nombre para la etiqueta"});
    EXPECT_EQ(label(6), "N/sub");
    EXPECT_EQ(review_.classification->getClass(review_.subtypeClass)->getLabel(), "N/sub");
}

INSTANTIATE_TEST_SUITE_P(Names, TFrameClassificationRenameTest, testing::Values("sub", "SUB", "Otro"));

TEST_F(TFrameClassificationTest, ARenameRelabelsTheClassesAndKeepsTheNode) {
    open();
    // The blanks around the typed name are dropped, as the expected label N/aberrante shows.
    rename(" aberrante ");
    EXPECT_TRUE(prompts_->messages().empty());
    EXPECT_EQ(label(6), "N/aberrante");
    EXPECT_EQ(review_.classification->getClass(review_.subtypeClass)->getLabel(), "N/aberrante");
    EXPECT_EQ(frame_.selectedNode(), kSubtypeNode);
    EXPECT_EQ(classes().selectedTypeLabel(), "N/aberrante");
    EXPECT_EQ(beats().selectedClassId(), review_.subtypeClass);
    EXPECT_EQ(root(0).child(6)->text(0).toStdString().rfind("N/aberrante   [", 0), 0u);
    // Already in the class file, as a crash before the close would leave it.
    EXPECT_NE(platform::readWholeFile(review_.folder / "00000001.class").find("N/aberrante"), std::string::npos);
}

// No answer is queued, as the dialog must not even open for a label without a subtype.
TEST_F(TFrameClassificationTest, ABasicLabelIsNotRenamed) {
    open();
    ASSERT_TRUE(frame_.selectNode(morphologyNode::kFirstLabel));
    frame_.editSubclassName();
    EXPECT_TRUE(runner_->shown().empty());
}

TEST_F(TFrameClassificationTest, ANewSubtypeComesLastInTheTreeAndBothMenus) {
    open();
    // The 1 chooses the label the subtype belongs to, V, by its index. The new label gets index 7,
    // which the menu items carry as their data, and its class count starts at 0 without the tree's
    // selection moving to it.
    runner_->answer(test::subclassOk(QStringLiteral(" x "), 1));
    frame_.actionAddSubclass().trigger();
    ASSERT_EQ(root(0).childCount(), 8);
    EXPECT_EQ(root(0).child(7)->text(0), QStringLiteral("V/x   [0]"));
    EXPECT_EQ(frame_.selectedNode(), morphologyNode::kClassified);
    frame_.popupBeatPopup();
    frame_.popupClassPopup();
    for (QMenu* menu : {&frame_.reclassifyBeatMenu(), &frame_.reclassifyClassMenu()}) {
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), 8);
        EXPECT_EQ(items.back()->text(), QStringLiteral("V/x"));
        EXPECT_EQ(items.back()->data().toInt(), 7);
        EXPECT_TRUE(items.back()->shortcut().isEmpty());
    }
    // Only the beat menu carries the keys for the basic labels; the class menu lists the same
    // labels without them.
    EXPECT_EQ(frame_.reclassifyBeatMenu().actions()[4]->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    EXPECT_TRUE(frame_.reclassifyClassMenu().actions()[4]->shortcut().isEmpty());
}

// The reclassify keys act as the beat popup last left them: not right after setStudy.
TEST_F(TFrameClassificationTest, ReclassifyKeysActOnceThePopupEnabledThem) {
    open();
    focusBeats();
    const std::int32_t beat = beats().selectedBeatId();
    QTest::keyClick(&frame_.beatsDisplay(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(review_.beat(beat).classId, review_.normalClass);
    frame_.popupBeatPopup();
    QTest::keyClick(&frame_.beatsDisplay(), Qt::Key_V, Qt::ControlModifier);
    // The class id is compared first because the beat lands in another class, whose label is then
    // read through the beat itself.
    ASSERT_NE(review_.beat(beat).classId, review_.normalClass);
    EXPECT_EQ(review_.classOf(beat)->getLabel(), "V");
}

// editKey returns whether the view took the key. Without focus on the beat grid it returns false
// and the beat stays valid, so the caller can pass the key on; with focus it deletes at once and
// asks nothing.
TEST_F(TFrameClassificationTest, EditKeysActOnTheFocusedBeatGridOnly) {
    open();
    const std::int32_t beat = beats().selectedBeatId();
    EXPECT_FALSE(frame_.editKey(StudyFrame::EditKey::DeleteBeat));
    EXPECT_TRUE(review_.beat(beat).valid);

    focusBeats();
    EXPECT_TRUE(frame_.editKey(StudyFrame::EditKey::DeleteBeat));
    EXPECT_FALSE(review_.beat(beat).valid);
    EXPECT_TRUE(prompts_->asked().empty());

    ASSERT_TRUE(frame_.selectNode(morphologyNode::kFalse));
    EXPECT_FALSE(frame_.panelClass().isVisible());
    focusBeats();
    const std::int32_t falseBeat = beats().selectedBeatId();
    // Deleting a beat that is already false still counts as handled and leaves it false. Restoring
    // the same beat then makes it valid again.
    EXPECT_TRUE(frame_.editKey(StudyFrame::EditKey::DeleteBeat));
    EXPECT_FALSE(review_.beat(falseBeat).valid);
    EXPECT_TRUE(frame_.editKey(StudyFrame::EditKey::RestoreBeat));
    EXPECT_TRUE(review_.beat(falseBeat).valid);
}

TEST_F(TFrameClassificationTest, StatusTextsNameTheShownCategory) {
    open();
    // These two locals hide the fixture's classes() and beats(), so the grids cannot be reached by
    // those names in the rest of this test.
    const int classes = review_.classification->countClasses("");
    const int beats = review_.classification->countBeats("");
    EXPECT_EQ(frame_.classStatus().toStdString(), "Todas las morfologías  (" + std::to_string(classes) + " grupos, " +
                                                      std::to_string(beats) + " latidos en total)");
    ASSERT_TRUE(frame_.selectNode(morphologyNode::kUnclassified));
    EXPECT_EQ(frame_.beatStatus().toStdString(),
              "Latidos no clasificados  (" + std::to_string(review_.unclassifiedBeats.size()) + " latidos)");
    // A label no class carries lists nothing: no beats and no text.
    ASSERT_TRUE(frame_.selectNode(morphologyNode::kFirstLabel + 2));
    EXPECT_TRUE(frame_.beatStatus().isEmpty());
}

} // namespace
} // namespace zazudi::views
