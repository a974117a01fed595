#pragma once

#include <QByteArray>
#include <QTreeWidget>
#include <QWidget>

#include "database/PhraseLibrary.h"
#include "database/PhraseTreeCommands.h"

class QAction;
class QMenu;
class QToolButton;

namespace zazudi::views {

// The phrase tree as it drags: a phrase leaves as its RTF under the workstation's own MIME type, so
// that only the conclusion editor takes it and no other program reads it as text.
class PhraseTree : public QTreeWidget {
    Q_OBJECT

public:
    static constexpr const char* kMimeType = "application/x-quenalt-zazudi-phrase";

    explicit PhraseTree(QWidget* parent);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override;
};

// The phrase panel of the conclusions view: the header "Lista de frases" with the command menu and
// the two moves, and the tree of the shared phrase library. The tree follows the library, also
// when another study window changes it. A double click on a phrase asks for its insertion; a phrase
// dragged out carries its RTF.
class PhraseTreePanel : public QWidget {
    Q_OBJECT

public:
    PhraseTreePanel(database::PhraseLibrary& library, database::IPhraseEditor& editor, QWidget* parent);

    // The node of the current item; null when none is selected.
    database::PhraseNode* selectedNode() const;
    void selectNode(const database::PhraseNode* node);

    PhraseTree& tvPhrases() const noexcept { return *tvPhrases_; }
    QMenu& popupMenu() const noexcept { return *popupMenu_; }
    QAction& acAddNode() const noexcept { return *acAddNode_; }
    QAction& acEditNode() const noexcept { return *acEditNode_; }
    QAction& acDelNode() const noexcept { return *acDelNode_; }
    QAction& acAddItem() const noexcept { return *acAddItem_; }
    QAction& acEditItem() const noexcept { return *acEditItem_; }
    QAction& acDelItem() const noexcept { return *acDelItem_; }
    QAction& acNodeMoveDown() const noexcept { return *acNodeMoveDown_; }
    QAction& acNodeMoveUp() const noexcept { return *acNodeMoveUp_; }

signals:
    // The selection moved (null: nothing selected).
    void selectionChanged(const database::PhraseNode* node);
    // A phrase was double-clicked: its RTF is to land at the conclusion's caret.
    void insertRequested(const QByteArray& rtf);

private:
    QAction* makeAction(const char* text, database::PhraseTreeCommands::Command command, void (PhraseTreePanel::*run)());
    void rebuild();
    void addItems(QTreeWidgetItem* parent, const std::vector<std::unique_ptr<database::PhraseNode>>& nodes);
    QTreeWidgetItem* itemOf(const database::PhraseNode* node) const;
    void updateActions();
    void editLabel(const database::PhraseNode* node);
    void labelEdited(QTreeWidgetItem* item);
    void showPopup(const QPoint& at);
    void addGroup();
    void editGroup();
    void deleteGroup();
    void addPhrase();
    void editPhrase();
    void deletePhrase();
    void moveDown();
    void moveUp();

    database::PhraseLibrary& library_;
    database::PhraseTreeCommands commands_;
    PhraseTree* tvPhrases_;
    QMenu* popupMenu_;
    QAction* acAddNode_ = nullptr;
    QAction* acEditNode_ = nullptr;
    QAction* acDelNode_ = nullptr;
    QAction* acAddItem_ = nullptr;
    QAction* acEditItem_ = nullptr;
    QAction* acDelItem_ = nullptr;
    QAction* acNodeMoveDown_ = nullptr;
    QAction* acNodeMoveUp_ = nullptr;
    bool rebuilding_ = false;
    bool editingLabel_ = false;  // a label typed here is already shown: no rebuild under the editor
    database::PhraseLibrary::Subscription subscription_;
};

} // namespace zazudi::views
