/*
 * A copy clones the document, so each object owns its own text and changing one leaves the other
 * alone.
 */
#include "report/engine/RichTextObject.h"

#include <QTextDocument>

namespace zazudi::report::engine {

RichTextObject::RichTextObject(std::string name)
    : ReportObject(std::move(name)), document_(std::make_unique<QTextDocument>()) {}

RichTextObject::RichTextObject(const RichTextObject& other)
    : ReportObject(other), stretch(other.stretch), gapX(other.gapX), gapY(other.gapY),
      document_(other.document_->clone()) {}

RichTextObject::~RichTextObject() = default;

} // namespace zazudi::report::engine
