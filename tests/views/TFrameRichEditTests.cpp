/*
 * Drives the rich text frame through its caret, its toolbar actions and its boxes, then checks
 * both directions: the toolbar follows the format at the caret, and an action changes the text.
 * The fixture loads "Normal grande" in two formats, so most positions below are offsets into those
 * 13 characters. Results are read from the document's character formats or by parsing the RTF the
 * editor gives back. Colour choices are answered by scripted prompts, queued before the action
 * that asks.
 */
#include "views/TFrameRichEdit.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QTextCursor>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ScriptedPrompts.h"
#include "components/RtfTextEdit.h"
#include "platform/RtfReader.h"

namespace zazudi::views {
namespace {

using Action = TFrameRichEdit::Action;

// "Normal " in 10 points of the first installed font, then "grande" in 20 points bold of a font
// that is not installed.
const char* const kTwoFonts =
    "{\\rtf1{\\fonttbl{\\f0 %1;}{\\f1 Fuente Inexistente;}}\\f0\\fs20 Normal {\\f1\\fs40\\b grande}\\par}";

// prompts_ is declared before scopedPrompts_, which is built from it, and frame_ comes last, so it
// is destroyed while the prompts are still in place.
class TFrameRichEditTest : public testing::Test {
protected:
    TFrameRichEditTest() {
        // value(0) gives an empty name where no font is installed, so the font checks need at
        // least one family.
        installed_ = QFontDatabase::families().value(0);
        frame_.richEditText().setRtf(QString(kTwoFonts).arg(installed_).toStdString());
    }

    // Without an anchor the caret moves and nothing is selected. With one, the selection runs from
    // anchor to position: caretAt(6, 0) selects "Normal". textCursor() returns a copy, so the
    // change counts only once it is set back.
    void caretAt(int position, int anchor = -1) {
        QTextCursor cursor = frame_.richEditText().textCursor();
        cursor.setPosition(anchor < 0 ? position : anchor);
        if (anchor >= 0) cursor.setPosition(position, QTextCursor::KeepAnchor);
        frame_.richEditText().setTextCursor(cursor);
    }
    // Uses a cursor of its own, which leaves the caret and selection of the editor alone. Qt
    // reports the format of the character before the position, so formatAt(4) looks at the "m" and
    // formatAt(9) at the "r" of "grande".
    QTextCharFormat formatAt(int position) const {
        QTextCursor cursor(frame_.richEditText().document());
        cursor.setPosition(position);
        return cursor.charFormat();
    }

    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    platform::ScopedPrompts scopedPrompts_{prompts_};
    QString installed_;
    TFrameRichEdit frame_;
};

TEST_F(TFrameRichEditTest, TheBoxesFollowTheCaretWithoutTouchingTheText) {
    caretAt(3);
    EXPECT_EQ(frame_.cbFontName().currentText(), installed_);
    EXPECT_EQ(frame_.edFontSize().currentText(), "10");
    EXPECT_FALSE(frame_.action(Action::Bold).isChecked());
    caretAt(10);
    EXPECT_EQ(frame_.cbFontName().currentIndex(), -1);  // not installed: no entry
    EXPECT_EQ(frame_.edFontSize().currentText(), "20");
    EXPECT_TRUE(frame_.action(Action::Bold).isChecked());
    EXPECT_FALSE(frame_.richEditText().document()->isModified());
    EXPECT_EQ(frame_.richEditText().toPlainText(), "Normal grande");
}

TEST_F(TFrameRichEditTest, CopyAndCutNeedASelectionPasteDoesNot) {
    caretAt(3);
    EXPECT_FALSE(frame_.action(Action::Copy).isEnabled());
    EXPECT_FALSE(frame_.action(Action::Cut).isEnabled());
    EXPECT_TRUE(frame_.action(Action::Paste).isEnabled());
    caretAt(6, 0);
    EXPECT_TRUE(frame_.action(Action::Copy).isEnabled());
    EXPECT_TRUE(frame_.action(Action::Cut).isEnabled());
}

TEST_F(TFrameRichEditTest, BoldOnAPartlyBoldSelectionMakesItAllBold) {
    caretAt(10, 3);  // "mal gra": not reported bold
    EXPECT_FALSE(frame_.action(Action::Bold).isChecked());
    frame_.action(Action::Bold).trigger();
    EXPECT_EQ(formatAt(4).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(9).fontWeight(), QFont::Bold);
    EXPECT_TRUE(frame_.action(Action::Bold).isChecked());
    // The selection is now bold throughout, so the same action clears it, also from "grande",
    // which was bold when loaded.
    frame_.action(Action::Bold).trigger();
    EXPECT_EQ(formatAt(9).fontWeight(), QFont::Normal);
    EXPECT_TRUE(frame_.action(Action::Save).isEnabled());
}

TEST_F(TFrameRichEditTest, SaveIsAvailableWhileTheTextIsModified) {
    EXPECT_FALSE(frame_.action(Action::Save).isEnabled());
    frame_.richEditText().insertPlainText("x");
    EXPECT_TRUE(frame_.action(Action::Save).isEnabled());
    int hostSaves = 0;
    // Triggering Save runs this handler, which does the frame's own save itself. The count of 1
    // also shows that actionSaveExecute() does not call the handler again.
    frame_.setSaveHandler([&] {
        ++hostSaves;
        frame_.actionSaveExecute();
    });
    frame_.action(Action::Save).trigger();
    EXPECT_EQ(hostSaves, 1);
    EXPECT_FALSE(frame_.action(Action::Save).isEnabled());
    EXPECT_FALSE(frame_.richEditText().document()->isModified());
}

TEST_F(TFrameRichEditTest, AlignmentAndBulletsApplyToTheParagraphAndShowAtTheCaret) {
    // Parses the editor's RTF anew at each call, so the checks see what would be stored and not
    // just what the widget shows. std::get throws if the first block is no paragraph.
    auto firstParagraph = [this] {
        return std::get<platform::RtfParagraph>(platform::readRtf(frame_.richEditText().rtf()).blocks.at(0));
    };
    caretAt(2);
    frame_.action(Action::CenterAlign).trigger();
    frame_.action(Action::Bullets).trigger();
    EXPECT_EQ(firstParagraph().alignment, platform::RtfAlignment::Center);
    EXPECT_TRUE(firstParagraph().bullet);
    EXPECT_TRUE(frame_.action(Action::CenterAlign).isChecked());
    EXPECT_FALSE(frame_.action(Action::LeftAlign).isChecked());
    EXPECT_TRUE(frame_.action(Action::Bullets).isChecked());
    frame_.action(Action::Bullets).trigger();
    EXPECT_FALSE(firstParagraph().bullet);
    EXPECT_FALSE(frame_.action(Action::Bullets).isChecked());
    EXPECT_EQ(firstParagraph().alignment, platform::RtfAlignment::Center);
}

TEST_F(TFrameRichEditTest, TheColourIsChosenThroughThePrompts) {
    caretAt(6, 0);
    prompts_->answerColour(platform::Rgb{200, 0, 0});
    frame_.action(Action::Color).trigger();
    EXPECT_EQ(formatAt(3).foreground().color(), QColor(200, 0, 0));
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(frame_.chosenColour(), (platform::Rgb{200, 0, 0}));
    prompts_->answerColour(std::nullopt);  // cancelled: nothing changes
    frame_.action(Action::Color).trigger();
    EXPECT_EQ(formatAt(3).foreground().color(), QColor(200, 0, 0));
    // Both queued answers are used up, so the cancelled trigger did ask.
    EXPECT_EQ(prompts_->answersLeft(), 0u);
}

TEST_F(TFrameRichEditTest, ASizeThatIsNoWholeNumberIsIgnored) {
    caretAt(6, 0);
    // A valid size goes first, so the refused entries have a value to leave in place.
    frame_.edFontSize().setEditText("14");
    EXPECT_DOUBLE_EQ(formatAt(3).fontPointSize(), 14.0);
    // "10.5" is a number but not a whole one, and "0" is whole but no usable size; both are
    // refused like plain text.
    for (const char* text : {"abc", "", "10.5", "0"}) {
        frame_.edFontSize().setEditText(text);
        EXPECT_DOUBLE_EQ(formatAt(3).fontPointSize(), 14.0) << text;
    }
    EXPECT_TRUE(prompts_->messages().empty());  // nothing thrown, nothing shown
    EXPECT_FALSE(frame_.settings().size);
}

TEST_F(TFrameRichEditTest, SettingsBecomeTheBaseFormatAndTheToolbar) {
    RichEditSettings settings{installed_.toStdString(), 16, true, true, false, platform::RtfAlignment::Right,
                              platform::Rgb{0, 0, 255}};
    // The text is emptied first, so the word inserted later can take its format only from the
    // settings.
    frame_.richEditText().setRtf("");
    frame_.applySettings(settings);
    EXPECT_EQ(frame_.settings(), settings);
    frame_.richEditText().insertPlainText("nuevo");
    const platform::RtfDocument rtf = platform::readRtf(frame_.richEditText().rtf());
    const auto& paragraph = std::get<platform::RtfParagraph>(rtf.blocks.at(0));
    EXPECT_EQ(paragraph.alignment, platform::RtfAlignment::Right);
    const platform::RtfCharFormat& format = paragraph.runs.at(0).format;
    EXPECT_EQ(format.font, installed_.toStdString());
    // RTF counts sizes in half points: 16 points are 32.
    EXPECT_EQ(format.halfPoints, 32);
    EXPECT_TRUE(format.bold);
    EXPECT_TRUE(format.italic);
    // Rgb{0, 0, 255} comes back as 0x0000FF, with blue in the lowest byte.
    EXPECT_EQ(format.colour, 0x0000FFu);
}

TEST_F(TFrameRichEditTest, TheDataButtonIsTheHostsToHandle) {
    EXPECT_TRUE(frame_.dataButton().isCheckable());
    EXPECT_EQ(frame_.pnTitle().text(), "Frases");
}

} // namespace
} // namespace zazudi::views
