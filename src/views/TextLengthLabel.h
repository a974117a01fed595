#pragma once

#include <QLabel>
#include <cstddef>
#include <string>

class QLineEdit;

namespace zazudi::views {

// Beside a text field: how many characters are typed and how many the field's file keeps ("12/255"),
// in red while the text cannot be kept as typed (too long, or holding characters the file cannot
// hold, which the tip then names). The field itself never cuts or changes what is typed: its dialog
// refuses such a text on OK.
class TextLengthLabel : public QLabel {
public:
    // fieldLabel: the field's translated name, as the refusal names it.
    TextLengthLabel(QLineEdit& field, std::string fieldLabel, std::size_t maxCharacters, QWidget* parent = nullptr);

    std::size_t maxCharacters() const noexcept { return maxCharacters_; }
    // The refusal the dialog gives on OK for the field's text as it stands; empty when it is kept.
    std::string refusal() const;

private:
    void follow(const QString& text);

    QLineEdit& field_;
    std::string fieldLabel_;
    std::size_t maxCharacters_;
};

} // namespace zazudi::views
