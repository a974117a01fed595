/*
 * Keeps a counter label in step with a line edit: each text change runs follow, which rewrites
 * count, colour and tip, the last two from the same check that refusal() offers to callers.
 */
#include "views/TextLengthLabel.h"

#include <QLineEdit>

#include "components/Translate.h"
#include "views/FieldTextRules.h"

namespace zazudi::views {

TextLengthLabel::TextLengthLabel(QLineEdit& field, std::string fieldLabel, std::size_t maxCharacters, QWidget* parent)
    : QLabel(parent), field_(field), fieldLabel_(std::move(fieldLabel)), maxCharacters_(maxCharacters) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(&field_, &QLineEdit::textChanged, this, [this](const QString& text) { follow(text); });
    // textChanged reports later changes only, so this call shows the text the field already holds.
    follow(field_.text());
}

std::string TextLengthLabel::refusal() const {
    return fieldTextRefusal(field_.text().toStdString(), fieldLabel_, maxCharacters_);
}

void TextLengthLabel::follow(const QString& text) {
    const std::string typed = text.toStdString();
    setText(QStringLiteral("%1/%2").arg(typedCharacterCount(typed)).arg(maxCharacters_));
    // An empty result also clears the red and the tip left by an earlier refusal.
    const std::string refused = refusal();
    setStyleSheet(refused.empty() ? QString() : QStringLiteral("color: #c00000"));
    setToolTip(refused.empty() ? _("Caracteres escritos y los que guarda el campo") : QString::fromStdString(refused));
}

} // namespace zazudi::views
