/*
 * Carries out the phrase panel's commands on a two-level tree, where a node without a parent is a
 * group and a node with one is a phrase. Changes go through the library, and phrase text comes
 * from the editor by way of a temporary entry, copied to the node only once accepted. Nothing here
 * checks enabled() again, so callers ask it first.
 */
#include "database/PhraseTreeCommands.h"

#include <exception>

#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"

namespace zazudi::database {


// Both arguments are kept as references, so they must outlive this object.
PhraseTreeCommands::PhraseTreeCommands(PhraseLibrary& library, IPhraseEditor& editor)
    : library_(library), editor_(editor) {}

bool PhraseTreeCommands::enabled(Command command, const PhraseNode* selected) {
    switch (command) {
    case Command::AddGroup: return true;
    case Command::EditGroup:
    case Command::DeleteGroup:
    case Command::AddPhrase: return selected && !selected->parent;
    case Command::EditPhrase:
    case Command::DeletePhrase:
    case Command::MoveDown:
    case Command::MoveUp: return selected && selected->parent;
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return false;
}

PhraseNode& PhraseTreeCommands::addGroup() {
    return library_.addGroup("");
}

void PhraseTreeCommands::editGroup(PhraseNode& group) {
    library_.makeGroup(group);
}

bool PhraseTreeCommands::deleteGroup(PhraseNode& group) {
    const platform::MessageButton answer =
        platform::prompts().message(platform::MessageKind::Confirmation, platform::tr("Desea eliminar el grupo y sus frases?"),
                                    platform::MessageButton::Yes | platform::MessageButton::No, platform::MessageButton::No);
    // Any answer but Yes leaves the group untouched.
    if (answer != platform::MessageButton::Yes) return false;
    library_.remove(group);
    return true;
}

PhraseNode* PhraseTreeCommands::addPhrase(PhraseNode& group) {
    PhraseNode& phrase = library_.addPhrase(group, "");
    PhraseEntry entry;
    bool accepted = false;
    try {
        // If this throws, accepted stays false, so a failed dialog takes the same removal path as
        // Cancel.
        accepted = editor_.editPhrase(entry, true);
    } catch (const std::exception& error) {
        log::Traza::getInstance().print(log::modules::GUI, "Conclusiones.Error al agregar frase: %s", error.what());
        platform::prompts().showError(platform::tr("Error al copiar texto"));
    }
    // A phrase the user did not accept would stay behind as an empty, nameless node.
    if (!accepted) {
        // The node was added before the dialog ran, so its presence is checked before it is
        // removed.
        if (library_.contains(&phrase)) library_.remove(phrase);
        return nullptr;
    }
    library_.setLabel(phrase, entry.title);
    library_.setPhrase(phrase, entry.rtf);
    return &phrase;
}

bool PhraseTreeCommands::editPhrase(PhraseNode& phrase) {
    // The dialog works on a copy; a phrase with no text yet opens as an empty string.
    PhraseEntry entry{phrase.label, phrase.phrase.value_or(std::string())};
    if (!editor_.editPhrase(entry, false)) return false;
    library_.setLabel(phrase, entry.title);
    library_.setPhrase(phrase, entry.rtf);
    return true;
}

void PhraseTreeCommands::deletePhrase(PhraseNode& phrase) {
    library_.remove(phrase);
}

bool PhraseTreeCommands::moveDown(PhraseNode& phrase) {
    return library_.moveDown(phrase);
}

bool PhraseTreeCommands::moveUp(PhraseNode& phrase) {
    return library_.moveUp(phrase);
}

std::optional<std::string> PhraseTreeCommands::insertion(const PhraseNode* selected) {
    // Text that is present but empty passes this test and is returned as an empty string, not as
    // nullopt.
    if (!selected || !selected->parent || !selected->phrase) return std::nullopt;
    return selected->phrase;
}

} // namespace zazudi::database
