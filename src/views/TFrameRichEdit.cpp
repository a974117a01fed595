/*
 * Couples a rich-text editor and its toolbar in both directions. A character-style button or box
 * builds a format holding just the property it changes and merges it into the text, while
 * alignment and bullets work on paragraphs. The editor's signals then run showCaretFormat() and
 * updateActions(), which bring boxes, check marks and enabled states back in line with the caret
 * or selection. updatingSelection_ keeps that refresh from being taken for a user's choice. The
 * constructor has to run buildToolbar() before it connects those signals, because both refreshers
 * dereference widgets and actions created there. applySettings() and settings() carry the
 * formatting in and out as one value.
 */
#include "views/TFrameRichEdit.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextCursor>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/Guarded.h"
#include "components/RtfTextEdit.h"
#include "components/Translate.h"

namespace zazudi::views {
namespace {

constexpr int kIconSide = 32;  // drawn at twice the toolbar's size, scaled down by QIcon
constexpr int kInitialPointSize = 11;  // the designed Times New Roman 15 pixels high
constexpr int kFontBoxWidth = 140;  // room for "Times New Roman"; the "Datos" button still fits beside the report data
constexpr std::array kSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

using Action = TFrameRichEdit::Action;

// The toolbar's pictures, drawn so that they follow the palette and need no files.
QIcon toolIcon(Action which, const QColor& ink) {
    QPixmap pixmap(kIconSide, kIconSide);
    // The transparent ground lets the toolbar's own background show between the strokes, whatever
    // the palette.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 2.0));
    auto letter = [&](const QString& text, bool bold, bool italic, bool underline) {
        QFont font("Liberation Serif");
        font.setPixelSize(24);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, kIconSide, kIconSide), Qt::AlignCenter, text);
    };
    // Draws four text lines at y = 7, 13, 19 and 25. A span gives the start and end of a line
    // relative to left, so {4, 20} with left = 4 runs from x = 8 to x = 24.
    auto lines = [&](const std::array<std::pair<int, int>, 4>& spans, int left) {
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const int y = 7 + static_cast<int>(i) * 6;
            painter.drawLine(left + spans[i].first, y, left + spans[i].second, y);
        }
    };
    // Filled, not just outlined, so that the second page of the Copy picture covers the corner of
    // the first. The white brush stays set afterwards, and the clip of the Paste picture is filled
    // with it too.
    auto page = [&](QRectF rect) {
        painter.setBrush(Qt::white);
        painter.drawRect(rect);
    };
    switch (which) {
    case Action::Save:
        painter.drawRect(QRectF(5, 5, 22, 22));
        painter.drawRect(QRectF(10, 5, 12, 8));
        painter.drawRect(QRectF(9, 18, 14, 9));
        break;
    case Action::Undo: {
        QPainterPath arc;
        arc.moveTo(9, 12);
        arc.cubicTo(20, 4, 30, 14, 24, 24);
        painter.drawPath(arc);
        // The two short strokes meet at the arc's starting point (9, 12) and form the arrow head.
        painter.drawLine(9, 12, 10, 5);
        painter.drawLine(9, 12, 16, 14);
        break;
    }
    case Action::Cut:
        painter.drawEllipse(QRectF(5, 20, 8, 8));
        painter.drawEllipse(QRectF(19, 20, 8, 8));
        painter.drawLine(11, 21, 22, 4);
        painter.drawLine(21, 21, 10, 4);
        break;
    case Action::Copy:
        page(QRectF(5, 4, 15, 19));
        page(QRectF(12, 10, 15, 19));
        break;
    case Action::Paste:
        page(QRectF(6, 6, 20, 23));
        painter.drawRect(QRectF(11, 3, 10, 6));
        break;
    case Action::Bold: letter(QStringLiteral("B"), true, false, false); break;
    case Action::Italic: letter(QStringLiteral("I"), false, true, false); break;
    case Action::Underline: letter(QStringLiteral("U"), false, false, true); break;
    case Action::LeftAlign: lines({{{0, 24}, {0, 16}, {0, 24}, {0, 12}}}, 4); break;
    case Action::CenterAlign: lines({{{0, 24}, {4, 20}, {0, 24}, {6, 18}}}, 4); break;
    case Action::RightAlign: lines({{{0, 24}, {8, 24}, {0, 24}, {12, 24}}}, 4); break;
    case Action::Bullets:
        for (int i = 0; i < 3; ++i) {
            const int y = 8 + i * 8;
            painter.setBrush(ink);
            painter.drawEllipse(QPointF(7, y), 2, 2);
            painter.drawLine(13, y, 28, y);
        }
        break;
    case Action::Color:
        letter(QStringLiteral("A"), true, false, false);
        painter.fillRect(QRectF(5, 26, 22, 4), Qt::red);
        break;
    }
    // Painting has to end before the pixmap is copied into the icon, since a pixmap should not be
    // copied while a painter is active on it.
    painter.end();
    return QIcon(pixmap);
}

// Carries nothing but the weight, so merging it leaves the family, size and colour of the text as
// they are.
QTextCharFormat weightFormat(bool bold) {
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// Whether every character of the selection has the property; without a selection, whether the
// caret's format has it. A toggle then adds the style to a selection only partly styled.
bool wholeSelectionHas(const QTextEdit& text, const std::function<bool(const QTextCharFormat&)>& has) {
    const QTextCursor cursor = text.textCursor();
    if (!cursor.hasSelection()) return has(text.currentCharFormat());
    // selectionStart() is the smaller position even when the user selected backwards, which the
    // range tests below rely on.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = text.document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Skips fragments that merely touch the selection. With a selection from 5 to 9, a
            // fragment at 0 of length 5 ends at 5 and is skipped, and so is one that begins at 9.
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end) continue;
            if (!has(fragment.charFormat())) return false;
        }
    }
    // A selection without any fragment, such as the break between two empty paragraphs, also ends
    // here and counts as having the property.
    return true;
}

Qt::Alignment qtAlignment(platform::RtfAlignment alignment) {
    switch (alignment) {
    // AlignAbsolute keeps left and right physical. Without it Qt swaps the two in paragraphs that
    // run from right to left.
    case platform::RtfAlignment::Right: return Qt::AlignRight | Qt::AlignAbsolute;
    case platform::RtfAlignment::Center: return Qt::AlignHCenter;
    case platform::RtfAlignment::Justify: return Qt::AlignJustify;
    case platform::RtfAlignment::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

} // namespace

TFrameRichEdit::TFrameRichEdit(QWidget* parent)
    : QWidget(parent), title_(new QLabel(_("Frases"), this)), toolbar_(new QToolBar(this)),
      text_(new components::RtfTextEdit(this)) {
    QFont base(QStringLiteral("Times New Roman"));
    // The document's default font is more than a start value: showCaretFormat() and
    // updateActions() fall back on it wherever a character format does not state a property
    // itself.
    base.setPointSize(kInitialPointSize);
    text_->document()->setDefaultFont(base);
    text_->setCurrentFont(base);

    buildToolbar();

    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(4, 0, 0, 0);
    strip->setSpacing(4);
    title_->setMinimumWidth(69);
    strip->addWidget(title_);
    strip->addWidget(toolbar_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(strip);
    layout->addWidget(text_, 1);

    // One slot serves all five signals. A single user step may fire several of them, which does no
    // harm because the refresh is worked out anew from the editor's present state each time.
    auto follow = [this] { components::guarded([this] { showCaretFormat(); updateActions(); }); };
    connect(text_, &QTextEdit::cursorPositionChanged, this, follow);
    connect(text_, &QTextEdit::currentCharFormatChanged, this, follow);
    connect(text_, &QTextEdit::selectionChanged, this, follow);
    connect(text_->document(), &QTextDocument::modificationChanged, this, follow);
    connect(text_->document(), &QTextDocument::undoAvailable, this, follow);
    // The setup above must not count as an edit, so Save starts disabled. The two calls that
    // follow are needed because the signal stays silent when the flag was already false.
    text_->document()->setModified(false);
    showCaretFormat();
    updateActions();
}

// Stores the action under the numeric value of its enumerator, where action() looks it up. The
// array has 13 slots for the 13 enumerators, so a new enumerator needs a larger array as well as a
// call here.
QAction* TFrameRichEdit::addAction(Action which, const char* caption, const char* hint, bool checkable) {
    auto* action = new QAction(toolIcon(which, palette().color(QPalette::WindowText)), _(caption), this);
    action->setToolTip(_(hint));
    action->setCheckable(checkable);
    actions_[static_cast<std::size_t>(which)] = action;
    toolbar_->addAction(action);
    return action;
}

void TFrameRichEdit::buildToolbar() {
    toolbar_->setIconSize(QSize(16, 16));
    toolbar_->setFloatable(false);
    toolbar_->setMovable(false);

    // The handler is looked up when the action is triggered, not when it is connected, so a host
    // can set or replace it after construction.
    connect(addAction(Action::Save, "Guardar", "Guardar", false), &QAction::triggered, this,
            components::guardedSlot([this] { saveHandler_ ? saveHandler_() : actionSaveExecute(); }));
    toolbar_->addSeparator();
    connect(addAction(Action::Copy, "Copiar", "Copiar", false), &QAction::triggered, text_, &QTextEdit::copy);
    connect(addAction(Action::Cut, "Cortar", "Cortar", false), &QAction::triggered, text_, &QTextEdit::cut);
    connect(addAction(Action::Paste, "Pegar", "Pegar", false), &QAction::triggered, this,
            components::guardedSlot([this] { text_->paste(); }));
    connect(addAction(Action::Undo, "Deshacer", "Deshacer", false), &QAction::triggered, text_, &QTextEdit::undo);
    toolbar_->addSeparator();

    fontName_ = new QComboBox(toolbar_);
    // A fixed width, not the longest installed family's: a wider box pushes the last buttons
    // ("Datos" among them) into the toolbar's overflow menu.
    fontName_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fontName_->setFixedWidth(kFontBoxWidth);
    fontName_->setMaxVisibleItems(10);
    fontName_->setToolTip(_("Fuente"));
    fontName_->addItems(QFontDatabase::families());
    // findText() gives -1 when the family is not installed. The box then has no current entry, and
    // settings() reports an empty family.
    fontName_->setCurrentIndex(fontName_->findText(QStringLiteral("Times New Roman")));
    toolbar_->addWidget(fontName_);
    connect(fontName_, &QComboBox::textActivated, this, components::guardedSlot([this](const QString& family) {
                if (updatingSelection_) return;
                QTextCharFormat format;
                format.setFontFamilies({family});
                mergeFormat(format);
            }));
    toolbar_->addSeparator();

    fontSize_ = new QComboBox(toolbar_);
    fontSize_->setEditable(true);
    // A size typed by hand and confirmed with Enter is used but does not join the list.
    fontSize_->setInsertPolicy(QComboBox::NoInsert);
    fontSize_->setToolTip(_("Tamaño de la fuente"));
    for (const int size : kSizes) fontSize_->addItem(QString::number(size));
    // Set before the handler is connected, so this text formats nothing. The constructor's
    // showCaretFormat() replaces it with the real size, 11 at the start.
    fontSize_->setEditText(QStringLiteral("8"));
    toolbar_->addWidget(fontSize_);
    connect(fontSize_, &QComboBox::editTextChanged, this, components::guardedSlot([this](const QString& text) {
                // editTextChanged also fires when showCaretFormat() fills the box. Without this
                // test, a selection of mixed sizes would take on the caret's size as a whole as
                // soon as it was made.
                if (updatingSelection_) return;
                // Runs at each keystroke: typing 24 passes "2" and then "24", and whichever of
                // them counts as a size is applied at once.
                const std::optional<int> size = wholeFontSize(text.toStdString());
                if (!size) return;  // not a size: the selection keeps its own
                QTextCharFormat format;
                format.setFontPointSize(*size);
                mergeFormat(format);
            }));
    toolbar_->addSeparator();

    // The style buttons listen to triggered, which a user's click emits and setChecked() does not.
    // That is why updateActions() can set the check marks without formatting the text again.
    connect(addAction(Action::Bold, "Negrita", "Negrita", true), &QAction::triggered, this,
            components::guardedSlot([this](bool on) { mergeFormat(weightFormat(on)); }));
    connect(addAction(Action::Italic, "Itálica", "Itálica", true), &QAction::triggered, this,
            components::guardedSlot([this](bool on) {
                QTextCharFormat format;
                format.setFontItalic(on);
                mergeFormat(format);
            }));
    connect(addAction(Action::Underline, "Subrayado", "Subrayado", true), &QAction::triggered, this,
            components::guardedSlot([this](bool on) {
                QTextCharFormat format;
                format.setFontUnderline(on);
                mergeFormat(format);
            }));
    toolbar_->addSeparator();
    auto* alignments = new QActionGroup(this);
    // Justified text has none of the three down.
    alignments->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const auto& [which, hint] : {std::pair{Action::LeftAlign, "Alinear a izquierda"},
                                      std::pair{Action::CenterAlign, "Centrar"},
                                      std::pair{Action::RightAlign, "Alinear a derecha"}}) {
        QAction* alignment = addAction(which, hint, hint, true);
        alignments->addAction(alignment);
        // The action decides, not its checked state. A click on the alignment already in force
        // unchecks its button, but alignmentExecute() sets the same alignment again and
        // updateActions() restores the check.
        connect(alignment, &QAction::triggered, this, components::guardedSlot([this, which] { alignmentExecute(which); }));
    }
    toolbar_->addSeparator();
    connect(addAction(Action::Bullets, "Tópicos", "Tópicos", true), &QAction::triggered, this,
            components::guardedSlot([this](bool on) { bulletsExecute(on); }));
    connect(addAction(Action::Color, "Paleta de colores", "Color de fuente", false), &QAction::triggered, this,
            components::guardedSlot([this] { colorExecute(); }));
    toolbar_->addSeparator();

    dataButton_ = new QToolButton(toolbar_);
    dataButton_->setText(_("Datos"));
    dataButton_->setToolTip(_("Datos del informe"));
    dataButton_->setCheckable(true);
    toolbar_->addWidget(dataButton_);
}

// Dereferences the slot without a test, so addAction() must have filled it first. In practice it
// may not be called before buildToolbar() is done.
QAction& TFrameRichEdit::action(Action which) const {
    return *actions_[static_cast<std::size_t>(which)];
}

void TFrameRichEdit::setTitle(const QString& title) {
    title_->setText(title);
}

// An empty function brings back the frame's own actionSaveExecute().
void TFrameRichEdit::setSaveHandler(std::function<void()> handler) {
    saveHandler_ = std::move(handler);
}

void TFrameRichEdit::actionSaveExecute() {
    text_->document()->setModified(false);
    updateActions();
}

// With a selection the format is merged into the selected text, otherwise into the format of what
// is typed next. The direct refresh is needed because a click has already flipped the button,
// whether or not the editor emits a signal.
void TFrameRichEdit::mergeFormat(const QTextCharFormat& format) {
    text_->mergeCurrentCharFormat(format);
    updateActions();
}

// Any action other than centre and right gives left. The alignment goes to the paragraphs the
// selection touches, or to the caret's paragraph.
void TFrameRichEdit::alignmentExecute(Action which) {
    text_->setAlignment(which == Action::CenterAlign  ? qtAlignment(platform::RtfAlignment::Center)
                        : which == Action::RightAlign ? qtAlignment(platform::RtfAlignment::Right)
                                                      : qtAlignment(platform::RtfAlignment::Left));
    updateActions();
}

void TFrameRichEdit::bulletsExecute(bool on) {
    QTextCursor cursor = text_->textCursor();
    if (on) {
        // A paragraph already in a list stays in it; creating another list would split it off from
        // its neighbours.
        if (!cursor.currentList()) cursor.createList(QTextListFormat::ListDisc);
    } else {
        // Without a selection both ends are the caret's position, so the loop handles just the
        // caret's paragraph.
        QTextBlock block = text_->document()->findBlock(cursor.selectionStart());
        const QTextBlock last = text_->document()->findBlock(cursor.selectionEnd());
        // The edit block joins the changes to all paragraphs into one step, so a single Undo
        // brings the bullets back.
        cursor.beginEditBlock();
        while (block.isValid()) {
            if (QTextList* list = block.textList()) {
                list->remove(block);
                // Read after remove(), which itself changes the paragraph's format: Qt passes the
                // list's indent on to the paragraph. Setting the indent to 0 takes the text back
                // to the margin.
                QTextBlockFormat format = block.blockFormat();
                format.setIndent(0);
                QTextCursor(block).setBlockFormat(format);
            }
            // Tested after the paragraph was handled, so the last one is included.
            if (block == last) break;
            block = block.next();
        }
        cursor.endEditBlock();
    }
    updateActions();
}

void TFrameRichEdit::colorExecute() {
    // The chooser opens at the colour of the text at the caret. chosenColour_ is written below and
    // is what settings() hands out.
    const QColor current = text_->textColor();
    const platform::Rgb initial{static_cast<std::uint8_t>(current.red()), static_cast<std::uint8_t>(current.green()),
                                static_cast<std::uint8_t>(current.blue())};
    const std::optional<platform::Rgb> chosen = platform::prompts().chooseColour(_("Color de fuente").toStdString(), initial);
    // A cancelled chooser changes neither the text nor chosenColour_.
    if (!chosen) return;
    chosenColour_ = *chosen;
    QTextCharFormat format;
    format.setForeground(QColor(chosen->red, chosen->green, chosen->blue));
    mergeFormat(format);
}

// Reads the toolbar, not the text, so the result is what the last refresh showed: a selection that
// is partly bold gives bold = false. A size box without a valid size leaves the size unset.
RichEditSettings TFrameRichEdit::settings() const {
    RichEditSettings settings;
    settings.fontFamily = fontName_->currentIndex() >= 0 ? fontName_->currentText().toStdString() : std::string();
    settings.size = wholeFontSize(fontSize_->currentText().toStdString());
    settings.bold = action(Action::Bold).isChecked();
    settings.italic = action(Action::Italic).isChecked();
    settings.underline = action(Action::Underline).isChecked();
    // Justified text checks none of the three buttons and is therefore reported as left.
    settings.alignment = action(Action::CenterAlign).isChecked()  ? platform::RtfAlignment::Center
                         : action(Action::RightAlign).isChecked() ? platform::RtfAlignment::Right
                                                                  : platform::RtfAlignment::Left;
    settings.colour = chosenColour_;
    return settings;
}

void TFrameRichEdit::applySettings(const RichEditSettings& settings) {
    QFont base = text_->document()->defaultFont();
    // An empty family or a missing size keeps what the document's default font already has.
    if (!settings.fontFamily.empty()) base.setFamilies({QString::fromStdString(settings.fontFamily)});
    if (settings.size) base.setPointSize(*settings.size);
    base.setBold(settings.bold);
    base.setItalic(settings.italic);
    base.setUnderline(settings.underline);
    text_->document()->setDefaultFont(base);
    chosenColour_ = settings.colour;
    QTextCharFormat format;
    // FontPropertiesAll writes all font properties into the format, even those equal to a default.
    // The caret's format then states them itself and does not depend on the document's font.
    format.setFont(base, QTextCharFormat::FontPropertiesAll);
    format.setForeground(QColor(settings.colour.red, settings.colour.green, settings.colour.blue));
    // Replaces the format where mergeFormat() would add to it. If there is a selection, the
    // selected text takes the new format too.
    text_->setCurrentCharFormat(format);
    text_->setAlignment(qtAlignment(settings.alignment));
    showCaretFormat();
    updateActions();
}

// The font and size boxes show the caret's format; a font that is not installed selects no entry.
void TFrameRichEdit::showCaretFormat() {
    const QTextCharFormat format = text_->currentCharFormat();
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? text_->document()->defaultFont().family() : families.front();
    // A format without a size of its own is shown with the size of the document's default font.
    double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                   : text_->document()->defaultFont().pointSizeF();
    // Covers both boxes, since filling the size box fires the handler that would otherwise format
    // the text.
    updatingSelection_ = true;
    fontName_->setCurrentIndex(fontName_->findText(family));
    // A font sized in pixels reports a point size of -1, and the box then keeps its text.
    // Fractions are rounded for display, so 10.5 shows as 11.
    if (points > 0.0) fontSize_->setEditText(QString::number(qRound(points)));
    updatingSelection_ = false;
}

// Works everything out from the editor, never from the buttons' earlier state, so it can be called
// at any time after buildToolbar() and as often as needed.
void TFrameRichEdit::updateActions() {
    const QTextCursor cursor = text_->textCursor();
    const QFont base = text_->document()->defaultFont();
    action(Action::Save).setEnabled(text_->document()->isModified());
    action(Action::Undo).setEnabled(text_->document()->isUndoAvailable());
    action(Action::Cut).setEnabled(cursor.hasSelection());
    action(Action::Copy).setEnabled(cursor.hasSelection());
    action(Action::Bold).setChecked(wholeSelectionHas(*text_, [&base](const QTextCharFormat& format) {
        // A weight above Medium counts as bold, which includes DemiBold. Text that states no
        // weight follows the document's default font.
        return format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() > QFont::Medium : base.bold();
    }));
    action(Action::Italic).setChecked(wholeSelectionHas(*text_, [&base](const QTextCharFormat& format) {
        return format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : base.italic();
    }));
    action(Action::Underline).setChecked(wholeSelectionHas(*text_, [&base](const QTextCharFormat& format) {
        return format.hasProperty(QTextFormat::TextUnderlineStyle) ? format.fontUnderline() : base.underline();
    }));
    // The mask drops the vertical part of the alignment, which none of the three buttons shows.
    const Qt::Alignment alignment = text_->alignment() & Qt::AlignHorizontal_Mask;
    action(Action::LeftAlign).setChecked((alignment & Qt::AlignLeft) != 0);
    action(Action::CenterAlign).setChecked((alignment & Qt::AlignHCenter) != 0);
    action(Action::RightAlign).setChecked((alignment & Qt::AlignRight) != 0);
    // Looks at the caret's paragraph alone, unlike bold, italic and underline, which ask about the
    // whole selection.
    action(Action::Bullets).setChecked(cursor.currentList() != nullptr);
}

} // namespace zazudi::views
