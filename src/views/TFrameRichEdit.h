#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string_view>

#include "platform/Prompts.h"
#include "views/RichEditSettings.h"

class QAction;
class QComboBox;
class QLabel;
class QTextCharFormat;
class QToolBar;
class QToolButton;

namespace zazudi::components {
class RtfTextEdit;
}

namespace zazudi::views {

// A rich-text editor with its title and formatting toolbar, placed by the conclusion view (the
// conclusion and the phrase preview) and by the phrase dialog. Hosts set the title, hide what they
// do not want and may give the save action a handler of their own. The toolbar always shows the
// formatting at the caret: the actions are brought into line by updateActions(), which runs after
// every change of text, selection or format.
class TFrameRichEdit : public QWidget {
    Q_OBJECT

public:
    enum class Action { Save, Undo, Cut, Copy, Paste, Bold, Italic, Underline, LeftAlign, CenterAlign, RightAlign,
                        Bullets, Color };

    explicit TFrameRichEdit(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QLabel& pnTitle() const noexcept { return *title_; }
    components::RtfTextEdit& richEditText() const noexcept { return *text_; }
    QToolBar& tbPhrase() const noexcept { return *toolbar_; }
    QComboBox& cbFontName() const noexcept { return *fontName_; }
    // Editable: the user types a size or picks one; a text that is no whole size is not applied.
    QComboBox& edFontSize() const noexcept { return *fontSize_; }
    // The check-style "Datos" button; the frame gives it no handler.
    QToolButton& dataButton() const noexcept { return *dataButton_; }
    QAction& action(Action which) const;

    // The save action runs this in place of actionSaveExecute(); a host's handler ends by calling
    // actionSaveExecute() itself.
    void setSaveHandler(std::function<void()> handler);
    // The frame's own save: the text counts as unmodified from here.
    void actionSaveExecute();

    // The colour the colour chooser opens at (the last one chosen).
    platform::Rgb chosenColour() const noexcept { return chosenColour_; }
    void setChosenColour(platform::Rgb colour) noexcept { chosenColour_ = colour; }

    // The toolbar's formatting as the per-form settings keep it.
    RichEditSettings settings() const;
    // Makes the settings the text control's base format (font, size, colour, styles) and the
    // caret's paragraph alignment, and the colour chooser's colour.
    void applySettings(const RichEditSettings& settings);

    void updateActions();

private:
    QAction* addAction(Action which, const char* caption, const char* hint, bool checkable);
    void buildToolbar();
    void showCaretFormat();
    void mergeFormat(const QTextCharFormat& format);
    void alignmentExecute(Action which);
    void bulletsExecute(bool on);
    void colorExecute();

    QLabel* title_;
    QToolBar* toolbar_;
    components::RtfTextEdit* text_;
    QComboBox* fontName_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QToolButton* dataButton_ = nullptr;
    std::array<QAction*, 13> actions_{};
    std::function<void()> saveHandler_;
    platform::Rgb chosenColour_;
    // Set while the font and size boxes follow the caret, so that their change handlers leave the
    // text alone.
    bool updatingSelection_ = false;
};

} // namespace zazudi::views
