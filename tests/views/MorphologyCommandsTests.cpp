/*
 * Drives the morphology commands through the two grid controls and checks what they leave behind:
 * beat validity, class labels, the log line, the questions asked and the number of change
 * notifications. Grids and commands share one study, so a class shown or a cell flagged in a grid
 * decides what the next command acts on. Questions are answered from a script, and the answer is
 * queued before the command that asks. A parameterised suite checks which commands are enabled for
 * a given focus, shown class and flag.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "MorphologyStudy.h"
#include "ScriptedPrompts.h"
#include "TestLog.h"
#include "components/BeatClassGridControl.h"
#include "components/BeatSelectionGridControl.h"
#include "platform/Prompts.h"
#include "views/MorphologyCommands.h"

namespace zazudi::views {
namespace {

using platform::MessageButton;

// The two grids of the view without widgets, over the small study: the class grid lists every class
// (N first, the largest), the beat grid shows a class chosen by the test.
class MorphologyCommandsTest : public testing::Test {
protected:
    MorphologyCommandsTest() {
        // No window sizes these grids, and flag() divides by the visible column count, so they
        // need a size before the first click.
        for (components::CellGridControl* grid : {&classes_.grid(), &beats_.grid()}) grid->setSize(1000, 1000);
        classes_.setBeatClassification(study_.classification.get());
        beats_.setBeatClassification(study_.classification.get());
        show(study_.normalClass);
    }

    void show(int classId) { beats_.setSelectedClassId(classId); }
    // Ctrl+click on the cell at that position.
    static void flag(components::CellGridControl& grid, int position) {
        // Positions run row by row: with 3 columns, position 4 is column 1 of row 1. The extra 5
        // pixels put the click inside the cell rather than on its edge.
        const int columns = grid.visibleColumns();
        grid.mouseDown(components::MouseButton::Left, {false, true}, position % columns * grid.cellWidth() + 5,
                       position / columns * grid.cellHeight() + 5);
    }
    // Both ends are included, so validity(0, 5) gives six entries in id order.
    std::vector<int> validity(std::int32_t from, std::int32_t to) {
        std::vector<int> valid;
        for (std::int32_t id = from; id <= to; ++id) valid.push_back(study_.beat(id).valid ? 1 : 0);
        return valid;
    }

    // The command's log line, written once by it.
    template <typename Command>
    static void expectLogged(const std::string& line, Command command) {
        // Comparing with the count before the command keeps an identical line logged earlier from
        // satisfying the check.
        const int before = test::countLogged(line);
        command();
        EXPECT_EQ(test::countLogged(line), before + 1) << line;
    }

    test::MorphologyStudy study_;
    components::BeatClassGridControl classes_;
    components::BeatSelectionGridControl beats_;
    // Takes the study and both grids, so it must be declared after them.
    MorphologyCommands commands_{study_.study, classes_, beats_};
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
};

struct EnablingCase {
    const char* name;
    int shown;          // 1: the N class; 0 unclassified; -1 false beats
    bool beatFocus;
    bool classFocus;
    bool flagBeat;
    MorphologyEnabling expected;
};

// The fixture is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class MorphologyEnablingTest : public MorphologyCommandsTest, public testing::WithParamInterface<EnablingCase> {};

TEST_P(MorphologyEnablingTest, FollowsFocusShownClassAndFlags) {
    const EnablingCase& row = GetParam();
    show(row.shown == 1 ? study_.normalClass : row.shown);
    beats_.grid().setFocused(row.beatFocus);
    classes_.grid().setFocused(row.classFocus);
    // Among the false beats this flags beat 11, the one false beat of the study, and the recovery
    // is then no longer offered.
    if (row.flagBeat) flag(beats_.grid(), 0);
    const MorphologyEnabling enabling = commands_.enabling();
    EXPECT_EQ(enabling.reclassifyBeat, row.expected.reclassifyBeat);
    EXPECT_EQ(enabling.deleteBeat, row.expected.deleteBeat);
    EXPECT_EQ(enabling.undeleteBeat, row.expected.undeleteBeat);
    EXPECT_EQ(enabling.deleteGroup, row.expected.deleteGroup);
    EXPECT_EQ(enabling.reclassifyClass, row.expected.reclassifyClass);
}

INSTANTIATE_TEST_SUITE_P(
    States, MorphologyEnablingTest,
    testing::Values(EnablingCase{"NothingFocused", 1, false, false, false, {}},
                    EnablingCase{"BeatsOfAClass", 1, true, false, false, {true, true, false, false, false}},
                    EnablingCase{"UnclassifiedBeats", 0, true, false, false, {true, true, false, false, false}},
                    EnablingCase{"FalseBeats", -1, true, false, false, {false, false, true, false, false}},
                    EnablingCase{"FalseBeatsFlagged", -1, true, false, true, {false, false, false, false, false}},
                    EnablingCase{"ClassesOverAClass", 1, false, true, false, {false, false, false, true, true}},
                    EnablingCase{"ClassesOverUnclassified", 0, false, true, false, {false, false, false, true, false}}),
    [](const testing::TestParamInfo<EnablingCase>& info) { return std::string(info.param.name); });

TEST_F(MorphologyCommandsTest, OneBeatBecomesFalseWithoutAQuestion) {
    study_.observer.changed = 0;
    // Nothing is flagged, so the command falls back on the current beat, the first of the N class.
    expectLogged("Morfologias.Falso latido: '0'", [this] { commands_.deleteBeats(); });
    EXPECT_TRUE(prompts_->asked().empty());
    EXPECT_FALSE(study_.beat(0).valid);
    EXPECT_EQ(study_.observer.changed, 1);
}

TEST_F(MorphologyCommandsTest, SeveralBeatsAskWithTheirNumber) {
    for (const int position : {1, 2, 4}) flag(beats_.grid(), position);
    prompts_->answer(MessageButton::No);
    commands_.deleteBeats();
    EXPECT_EQ(prompts_->messages(), std::vector<std::string>{"Se eliminarán 3 latido(s) seleccionado(s). ¿Continuar?"});
    EXPECT_EQ(validity(0, 5), (std::vector<int>{1, 1, 1, 1, 1, 1}));

    study_.observer.changed = 0;
    // The flags survive the refusal: the second call deletes the same three beats without flagging
    // them again.
    prompts_->answer(MessageButton::Yes);
    expectLogged("Morofologias.Falso latido.Seleccion multiple: Latido: '1' Cantidad: '3'",
                 [this] { commands_.deleteBeats(); });
    // Positions 1, 2 and 4 of the N class are beats 1, 2 and 4; the unflagged 0, 3 and 5 stay
    // valid.
    EXPECT_EQ(validity(0, 5), (std::vector<int>{1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(study_.observer.changed, 1);
    EXPECT_EQ(beats_.getMultipleSelectionCount(), 0);
}

TEST_F(MorphologyCommandsTest, OneGroupAsksInTheSingular) {
    prompts_->answer(MessageButton::No);
    // With no class flagged the command takes the current class, here N with beats 0 to 5.
    commands_.deleteGroups();
    EXPECT_EQ(prompts_->messages(),
              std::vector<std::string>{"Se eliminarán todos los latidos del grupo seleccionado. ¿Continuar?"});
    EXPECT_EQ(validity(0, 5), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    prompts_->answer(MessageButton::Yes);
    // Reset after the refused attempt, so the count covers the accepted deletion alone.
    study_.observer.changed = 0;
    commands_.deleteGroups();
    EXPECT_EQ(validity(0, 5), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(study_.observer.changed, 1);
}

// The class grid lists N (6 beats), V and N/A (2 each, by id), N/a (1).
TEST_F(MorphologyCommandsTest, SeveralGroupsAskInThePluralAndGoInOneOperation) {
    const std::vector<int> listed = classes_.grid().ids();
    ASSERT_EQ(listed.front(), study_.normalClass);
    flag(classes_.grid(), 0);
    // Four classes are listed, so this is position 3, the N/a class with beat 8.
    flag(classes_.grid(), static_cast<int>(listed.size()) - 1);
    prompts_->answer(MessageButton::Yes);
    study_.observer.changed = 0;
    commands_.deleteGroups();
    EXPECT_EQ(prompts_->messages(),
              std::vector<std::string>{"Se eliminarán todos los latidos de los grupos seleccionados. ¿Continuar?"});
    // Beats 6 and 7 belong to V, which was not flagged, and stay valid between the two deleted
    // classes.
    EXPECT_EQ(validity(0, 8), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 0}));
    EXPECT_EQ(study_.observer.changed, 1);
    EXPECT_EQ(classes_.getMultipleSelectionCount(), 0);
}

TEST_F(MorphologyCommandsTest, OnTheFalseBeatsOnlyTheRecoveryActs) {
    show(-1);
    ASSERT_EQ(beats_.selectedBeatId(), test::MorphologyStudy::kFalseBeat);
    commands_.deleteBeats();
    commands_.reclassifyBeats(1);
    EXPECT_FALSE(study_.beat(test::MorphologyStudy::kFalseBeat).valid);
    // The counter was not reset in this test, so zero also shows that building the fixture and
    // showing the false beats notify no change.
    EXPECT_EQ(study_.observer.changed, 0);
    expectLogged("Morfologias.Recuperar latido: '11'", [this] { commands_.restoreBeat(); });
    EXPECT_TRUE(study_.beat(test::MorphologyStudy::kFalseBeat).valid);
}

TEST_F(MorphologyCommandsTest, FlaggedBeatsGoTogetherIntoOneNewClass) {
    flag(beats_.grid(), 2);
    flag(beats_.grid(), 3);
    const int before = study_.classCount();
    study_.observer.changed = 0;
    expectLogged("Morfologias.Reclasificar latidos seleccionados. ID: '2' Cantidad: '2' Tipo: 'V'",
                 [this] { commands_.reclassifyBeats(1); });
    // The N class keeps beats 0, 1, 4 and 5, so it does not vanish and the count grows by exactly
    // one.
    EXPECT_EQ(study_.classCount(), before + 1);
    EXPECT_EQ(study_.beat(2).classId, study_.beat(3).classId);
    EXPECT_EQ(study_.classOf(2)->getLabel(), "V");
    EXPECT_EQ(study_.observer.changed, 1);
}

TEST_F(MorphologyCommandsTest, TheCurrentClassTakesTheLabel) {
    expectLogged("Morfologias.Reclasificar Grupo: ID: '" + std::to_string(study_.normalClass) + "' Tipo: 'N/a'",
                 [this] { commands_.reclassifyClasses(test::MorphologyStudy::kSubtypeLabel); });
    // The class is relabelled in place: its id stays valid and it is not merged into the class
    // that already carries this label.
    EXPECT_EQ(study_.classification->getClass(study_.normalClass)->getLabel(), "N/a");
}

} // namespace
} // namespace zazudi::views
