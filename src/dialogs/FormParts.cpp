#include "dialogs/FormParts.h"

#include <QFont>
#include <QFrame>
#include <QLabel>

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

} // namespace zazudi::dialogs::formParts
