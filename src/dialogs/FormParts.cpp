/*
 * Small helpers that create or adjust Qt widgets for forms; the parent given to a new widget owns
 * it, as usual in Qt.
 */
#include "dialogs/FormParts.h"

#include <QAbstractItemView>
#include <QFont>
#include <QFrame>
#include <QLabel>

#include "components/Translate.h"

namespace zazudi::dialogs::formParts {

QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QFrame* panel(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

void keepSelectionShown(QAbstractItemView& view) {
    QPalette palette = view.palette();
    // A view without the focus paints with the Inactive colour group, so the Active colours are
    // copied there. The text colour goes along with the background to keep the selected row
    // readable.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    view.setPalette(palette);
}

void showCapacity(QWidget& field, std::size_t capacity) {
    field.setToolTip(fillText(_("Hasta %s caracteres"), {QString::number(capacity)}));
}

} // namespace zazudi::dialogs::formParts
