#pragma once

#include <memory>

#include "report/engine/ReportObject.h"

class QTextDocument;

namespace zazudi::report::engine {

// Formatted text held as a QTextDocument. In a stretching band its height follows the text, and
// a band split across two sheets splits it between two lines.
class RichTextObject : public ReportObject {
public:
    explicit RichTextObject(std::string name);
    RichTextObject(const RichTextObject& other);
    ~RichTextObject() override;
    std::unique_ptr<ReportObject> clone() const override { return std::make_unique<RichTextObject>(*this); }

    QTextDocument& document() noexcept { return *document_; }
    const QTextDocument& document() const noexcept { return *document_; }

    bool stretch = false;
    double gapX = 2.0;
    double gapY = 1.0;

private:
    std::unique_ptr<QTextDocument> document_;
};

} // namespace zazudi::report::engine
