#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zazudi::views {

class TextLengthLabel;

// The beat subclass dialog: a basic beat type and a subtype text of at most 32 characters, for a new
// subtype label ("Nueva subclase de latidos") or the rename of one, whose type is fixed. It only
// collects and checks the entry (OK refuses a blank subtype, a longer one and one with characters
// the class file's code page cannot hold: one message, the focus in the edit, the dialog open, the
// text as typed); the morphology view applies it. Created once by its owner and reused: typeIndex and
// subtypeText change only when OK closes the dialog.
class TFormCreateBeatSubclass : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxSubtypeLength = 32;

    explicit TFormCreateBeatSubclass(QWidget* parent = nullptr);

    // A new label: the first type selected, the edit empty, the new-label caption, the type list
    // enabled. The dialog's result.
    int executeNew();
    // The rename of a subtype of that type: the caller sets the caption and disables the type list
    // first (editSubtype does both).
    int executeEdit(int typeCode, const std::string& subtype);
    // The rename as the morphology view asks for it: the rename caption, the type list fixed.
    int editSubtype(int typeCode, const std::string& subtype);

    // The subtype as it is kept: the text without blanks before and after; nothing when only blanks
    // are left.
    static std::optional<std::string> checkedSubtype(const QString& text);

    // OK: stores the type and the subtype, or refuses it and stays open.
    void accept() override;

    // The basic type code chosen, and the subtype, at the last OK.
    int typeIndex = 0;
    std::string subtypeText;

    QComboBox& cbType() const noexcept { return *cbType_; }
    QLineEdit& edSubtype() const noexcept { return *edSubtype_; }
    TextLengthLabel& lbSubtypeLength() const noexcept { return *lbSubtypeLength_; }

private:
    void fillTypes(int selected);

    QComboBox* cbType_;
    QLineEdit* edSubtype_;
    TextLengthLabel* lbSubtypeLength_;
};

} // namespace zazudi::views
