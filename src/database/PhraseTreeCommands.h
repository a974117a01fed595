#pragma once

#include <optional>
#include <string>

#include "database/PhraseLibrary.h"

// What the commands of the phrase panel do to the phrase library, and when each is offered. The
// panel maps its tree's selection to a node and its actions to these calls; nothing here shows a
// widget, so the rules are driven by tests alone.
namespace zazudi::database {

// One phrase as the phrase dialog edits it.
struct PhraseEntry {
    std::string title;  // the tree label, UTF-8
    std::string rtf;    // the RTF document, Windows-1252 bytes
};

// The phrase dialog: fills the entry on OK (true); leaves it alone otherwise.
class IPhraseEditor {
public:
    virtual ~IPhraseEditor() = default;
    // newPhrase: the entry is empty and the editor starts from the remembered formatting.
    virtual bool editPhrase(PhraseEntry& entry, bool newPhrase) = 0;
};

class PhraseTreeCommands {
public:
    enum class Command { AddGroup, EditGroup, DeleteGroup, AddPhrase, EditPhrase, DeletePhrase, MoveDown, MoveUp };

    PhraseTreeCommands(PhraseLibrary& library, IPhraseEditor& editor);

    // Group commands need a group selected, phrase commands and the moves a phrase; adding a group
    // is always offered.
    static bool enabled(Command command, const PhraseNode* selected);

    // A new group with an empty label at the end, for the panel to open its label for editing.
    PhraseNode& addGroup();
    // A group again (image index 0, no text), for the panel to open its label for editing.
    void editGroup(PhraseNode& group);
    // Asks first; true when the group and its phrases went.
    bool deleteGroup(PhraseNode& group);
    // A new phrase at the end of the group, written in the phrase dialog: the phrase on OK; null,
    // and the phrase gone again, on Cancel or when the dialog fails (the user is told).
    PhraseNode* addPhrase(PhraseNode& group);
    // Title and text from the phrase dialog on OK (true); unchanged otherwise.
    bool editPhrase(PhraseNode& phrase);
    void deletePhrase(PhraseNode& phrase);
    // Within the phrase's group only: false at its end.
    bool moveDown(PhraseNode& phrase);
    bool moveUp(PhraseNode& phrase);

    // What a drop or a double click inserts into the conclusion: the text of a phrase; nothing for
    // a group or no selection.
    static std::optional<std::string> insertion(const PhraseNode* selected);

private:
    PhraseLibrary& library_;
    IPhraseEditor& editor_;
};

} // namespace zazudi::database
