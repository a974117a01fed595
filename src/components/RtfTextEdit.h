#pragma once

#include <QTextEdit>
#include <string>
#include <string_view>

namespace zazudi::components {

// The rich-text control: a QTextEdit whose content is read and written as RTF. What the clipboard
// or a drop brings in keeps its text and its formats (fonts, sizes, styles, colours, alignment,
// bullets, tables) and nothing else: no pictures, links or foreign objects. What it hands out
// carries RTF beside Qt's own forms, so other programs keep the formats too.
class RtfTextEdit : public QTextEdit {
    Q_OBJECT

public:
    static constexpr const char* kRtfMimeType = "text/rtf";

    explicit RtfTextEdit(QWidget* parent = nullptr);

    // The whole content as RTF; and RTF (or plain text) in place of it, which clears the modified
    // flag and the undo history.
    std::string rtf() const;
    void setRtf(std::string_view rtf);
    // RTF (or plain text) in place of the selection, at the caret when nothing is selected; an
    // edit like any other (undoable, marks the text modified).
    void insertRtf(std::string_view rtf);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace zazudi::components
