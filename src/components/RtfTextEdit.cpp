/*
 * Moves the content of a QTextEdit in and out as RTF through the bridge functions, for callers as
 * well as for clipboard and drops. Incoming data is taken in its richest form, RTF before HTML
 * before plain text.
 */
#include "components/RtfTextEdit.h"

#include <QMimeData>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "components/RtfBridge.h"

namespace zazudi::components {

RtfTextEdit::RtfTextEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
}

std::string RtfTextEdit::rtf() const {
    return saveRtf(*document());
}

void RtfTextEdit::setRtf(std::string_view rtf) {
    loadRtf(*document(), rtf);
    // Filling the document records undo steps and marks it modified, so both are reset after the
    // load; otherwise undo could take the loaded text apart.
    document()->clearUndoRedoStacks();
    document()->setModified(false);
}

void RtfTextEdit::insertRtf(std::string_view rtf) {
    // textCursor() returns a copy, so the moved cursor has to be set back to place the caret
    // behind the inserted text.
    QTextCursor cursor = textCursor();
    components::insertRtf(cursor, rtf);
    setTextCursor(cursor);
}

QMimeData* RtfTextEdit::createMimeDataFromSelection() const {
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    const std::string rtf = selectionRtf(textCursor());
    data->setData(kRtfMimeType, QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    return data;
}

bool RtfTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasFormat(kRtfMimeType) || source->hasHtml() || source->hasText();
}

void RtfTextEdit::insertFromMimeData(const QMimeData* source) {
    QTextCursor cursor = textCursor();
    if (source->hasFormat(kRtfMimeType)) {
        const QByteArray rtf = source->data(kRtfMimeType);
        components::insertRtf(cursor, std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())));
    } else if (source->hasHtml()) {
        // Through the rich text's own form, which holds only what RTF of the editor carries.
        QTextDocument html;
        // Text without a font of its own then gets this editor's font in the conversion.
        html.setDefaultFont(document()->defaultFont());
        html.setHtml(source->html());
        cursor.insertFragment(rtfFragment(toRtfDocument(html)));
    } else if (source->hasText()) {
        cursor.insertText(source->text());
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace zazudi::components
