#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace zazudi::dialogs {

// One of the study data dialog's pick lists, edited apart from the caller's list: the caller's list
// changes only on OK. Entries are kept as typed: empty texts and duplicates are allowed.
class AuxListEditor {
public:
    AuxListEditor() = default;
    explicit AuxListEditor(std::vector<std::string> entries) : entries(std::move(entries)) {}

    std::vector<std::string> entries;
    int selected = -1;             // -1: no entry selected
    std::string currentAction;     // "acAdd" or "acEdit" while an edit is under way, else empty
    bool editing = false;

    // The first entry when there is one.
    void show();
    // A click in the list: without a selection the first entry is taken.
    void click();
    void beginAdd();
    void beginEdit();
    // Confirms the edit with the text as typed; an edit with no entry selected changes nothing.
    void confirm(const std::string& text);
    void cancel();
    void remove();
    void moveUp();
    void moveDown();
    // The text the edit box shows while browsing.
    std::string selectedText() const;

private:
    bool hasSelection() const { return selected >= 0 && selected < static_cast<int>(entries.size()); }
};

class TFormAuxConfig : public QDialog {
    Q_OBJECT

public:
    // The start-up instance; it edits nothing.
    explicit TFormAuxConfig(QWidget* parent);
    // One use: the title (already translated) and the caller's list, replaced only on OK.
    TFormAuxConfig(QWidget* parent, const std::string& title, std::vector<std::string>& list);

    AuxListEditor& editor() { return editor_; }

    void acAddExecute();
    void acEditExecute();
    void sbCheckClick();
    void sbCancelClick();
    void btDeleteClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void btOKClick();

    QLabel* lAuxName;
    QListWidget* lbAuxTable;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QLineEdit* edAuxItem;
    QToolButton* sbCheck;
    QToolButton* sbCancel;
    QPushButton* btAdd;
    QPushButton* btEdit;
    QPushButton* btDelete;
    QPushButton* btOK;
    QPushButton* btCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The controls from the editor's state.
    void refresh();

    AuxListEditor editor_;
    std::vector<std::string>* targetList_ = nullptr;
};

} // namespace zazudi::dialogs
