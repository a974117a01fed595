#pragma once

#include <string>
#include <string_view>

#include "platform/RtfDocument.h"

class QTextCursor;
class QTextDocument;
class QTextDocumentFragment;

// The editor's QTextDocument and the rich text the study and the phrase library store, through the
// Qt-free RTF reader and writer. Only what RTF of the Windows editor carries crosses: text, fonts,
// sizes, bold, italic, underline, colours, alignment, bullets and tables. A format the text does not
// set is written as the document's default font has it.
namespace zazudi::components {

platform::RtfDocument toRtfDocument(const QTextDocument& document);
// Replaces the document's content; the undo history goes with it.
void fillDocument(QTextDocument& document, const platform::RtfDocument& rtf);

// The document as RTF, and RTF (or plain text) loaded in place of its content.
std::string saveRtf(const QTextDocument& document);
void loadRtf(QTextDocument& document, std::string_view rtf);

// The rich text as a fragment to insert; the cursor's insertFragment replaces its selection.
QTextDocumentFragment rtfFragment(const platform::RtfDocument& rtf);
// Inserts RTF (or plain text) in place of the cursor's selection, formats kept.
void insertRtf(QTextCursor& cursor, std::string_view rtf);
// The cursor's selection as RTF.
std::string selectionRtf(const QTextCursor& cursor);

} // namespace zazudi::components
