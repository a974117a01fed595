/*
 * Holds a tree of phrases in memory and keeps it in three files per language. Loading parses the
 * main file into nodes, falling back to the backup and then to an empty tree; saving turns the
 * tree into one string of bytes and writes it to all three files. Edits change only the tree and
 * then call the listeners, so nothing reaches the disk before a save. Load comes first: save
 * writes whatever the tree holds, and load decides whether save may write at all.
 */
#include "database/PhraseLibrary.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <exception>
#include <system_error>
#include <utility>

#include <pugixml.hpp>

#include "database/DamagedFiles.h"
#include "log/Traza.h"
#include "platform/Cp1252.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/UserMessages.h"
#include "platform/ZazudiError.h"

namespace zazudi::database {
namespace {

void logLine(std::string_view text) {
    log::Traza::getInstance().printText(log::modules::GUI, text);
}

// Never returns, so the code after a call may rely on the check before it, as readItem does when
// it dereferences the image index.
[[noreturn]] void unreadable(const std::filesystem::path& file, const std::string& why) {
    throw platform::ZazudiError("error reading file", file.string() + ": " + why);
}

// Tests for the attribute, not for its value: an empty label or phrase is accepted, a missing one
// refuses the whole file.
std::string requiredAttribute(const pugi::xml_node& item, const char* name, const std::filesystem::path& file) {
    const pugi::xml_attribute attribute = item.attribute(name);
    if (!attribute) unreadable(file, std::string("item without ") + name);
    return attribute.value();
}

// Adds the item and the items nested in it below the parent (a group without one); elements of
// other names are skipped with everything inside them.
void readItem(const pugi::xml_node& node, PhraseNode* parent, std::vector<std::unique_ptr<PhraseNode>>& groups,
              int depth, const std::filesystem::path& file) {
    if (node.type() != pugi::node_element || std::strcmp(node.name(), "item") != 0) return;
    // Groups are read at depth 0, so an item at depth 32 is still taken and one at 33 refuses the
    // file. The limit also bounds the recursion here.
    if (depth > PhraseLibrary::kMaxDepth) unreadable(file, "items nested too deep");
    auto added = std::make_unique<PhraseNode>();
    added->label = requiredAttribute(node, "label", file);
    const std::optional<long long> image = platform::parseInt(requiredAttribute(node, "imageIndex", file));
    // Parsed as a long long and checked before the cast: with a 32-bit int, 2147483648 is a whole
    // number but does not fit, and the file is refused.
    if (!image || *image < std::numeric_limits<int>::min() || *image > std::numeric_limits<int>::max())
        unreadable(file, "image index is no whole number");
    added->imageIndex = static_cast<int>(*image);
    // The attribute holds the RTF as text; the document keeps it as the editor's 8-bit bytes.
    if (parent) added->phrase = platform::utf8ToCp1252(requiredAttribute(node, "phrase", file));
    added->parent = parent;
    // The reference stays good after the move below, because only the pointer moves and the node
    // keeps its address. The item joins the tree before its children are read, so their parent
    // pointers refer to a node the tree already owns.
    PhraseNode& item = *added;
    (parent ? parent->children : groups).push_back(std::move(added));
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        readItem(child, &item, groups, depth + 1, file);
}

// Returns the number of items written, this one included: a group with three phrases gives 4.
int writeItem(const PhraseNode& node, pugi::xml_node parent) {
    pugi::xml_node item = parent.append_child("item");
    item.append_attribute("label") = node.label.c_str();
    item.append_attribute("imageIndex") = platform::formatInt(node.imageIndex).c_str();
    // An empty text is still written, because readItem refuses a nested item without this
    // attribute. A node with no text set, such as a group, gets none.
    if (node.phrase) item.append_attribute("phrase") = platform::cp1252ToUtf8(*node.phrase).c_str();
    int count = 1;
    for (const auto& child : node.children) count += writeItem(*child, item);
    return count;
}

// The root is not counted: without groups the count is 0 and the document is a bare root, which
// readFile reads back as an empty tree.
pugi::xml_document libraryDocument(const std::vector<std::unique_ptr<PhraseNode>>& groups, int& count) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("sentences");
    root.append_attribute("version") = "1";
    count = 0;
    for (const auto& group : groups) count += writeItem(*group, root);
    return document;
}

// Puts a ZazudiError's detail, such as the path and fault given by unreadable, in brackets after
// the message; other exceptions give the message alone.
std::string reasonOf(const std::exception& error) {
    const auto* failure = dynamic_cast<const platform::ZazudiError*>(&error);
    return failure && !failure->detail().empty() ? std::string(error.what()) + " (" + failure->detail() + ")"
                                                 : std::string(error.what());
}

// The overload with an error code does not throw; a file whose status cannot be found out counts
// as absent.
bool fileExists(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::exists(file, error);
}

} // namespace

// The pointer is null in a default-constructed or moved-from object, which then has nothing to
// remove.
PhraseLibrary::Subscription::~Subscription() {
    if (library_) library_->listeners_.erase(id_);
}

// The source loses its pointer, so that its destructor does not remove the listener that now
// belongs to this object.
PhraseLibrary::Subscription::Subscription(Subscription&& other) noexcept
    : library_(std::exchange(other.library_, nullptr)), id_(other.id_) {}

PhraseLibrary::Subscription& PhraseLibrary::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The listener held until now is removed before the other is taken over; otherwise nothing
        // would be left that could remove it.
        if (library_) library_->listeners_.erase(id_);
        library_ = std::exchange(other.library_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

std::string PhraseLibrary::languageCodeOf(std::string_view setting) {
    // Plain ASCII ranges, independent of the locale: "es-MX" is kept, while "../x" and an empty
    // setting give "ES".
    const bool safe = !setting.empty() && std::all_of(setting.begin(), setting.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    return safe ? std::string(setting) : std::string("ES");
}

PhraseLibrary::PhraseLibrary(std::filesystem::path folder, std::string languageCode)
    : folder_(std::move(folder)), languageCode_(std::move(languageCode)) {}

PhraseLibrary::~PhraseLibrary() = default;

std::filesystem::path PhraseLibrary::mainFile() const {
    return folder_ / ("SENTENCES." + languageCode_);
}

std::filesystem::path PhraseLibrary::backupFile() const {
    return folder_ / ("SENTENCESBACKUP." + languageCode_);
}

std::filesystem::path PhraseLibrary::secondCopyFile() const {
    return folder_ / ("SENTENCES2." + languageCode_);
}

void PhraseLibrary::load() {
    // A refusal to write lasts only until the next load, which tries the main file afresh.
    writable_ = true;
    groups_.clear();
    if (!fileExists(mainFile())) {
        logLine("Conclusiones.Creacion archivo arbol de frases");
        platform::writeCp1252XmlFile(mainFile(), [] {
            int count = 0;
            return libraryDocument({}, count);
        }());
    }
    try {
        readFile(mainFile());
        // Reached only once the whole file has been read, so a main file that fails to parse does
        // not replace the backup.
        platform::copyFile(mainFile(), backupFile());
        logLine("Conclusiones.Archivo de frases cargado con éxito.");
        notify();
        return;
    } catch (const std::exception& error) {
        // readFile may have stopped halfway, and the items it had already added must not remain.
        groups_.clear();
        const std::string reason = reasonOf(error);
        std::filesystem::path keptAs;
        try {
            // The damaged file must leave its name before the backup is copied there, or the copy
            // would overwrite it.
            keptAs = keepDamagedFileAside(mainFile());
        } catch (const std::exception& keepError) {
            // The file stays where it is, and nothing the library holds may replace it.
            writable_ = false;
            logLine("Conclusiones.Error al cargar el árbol de frases. Se intenta restaurar backup.");
            logLine(std::string("Conclusiones.No se pudo apartar el archivo dañado: ") + keepError.what());
            platform::userMessages().showError(
                platform::tr("Error al recuperar la lista de frases. Se intenta restaurar backup.") + "\n" + reason);
            // The listeners are told here too: the tree is empty now, and nodes they knew from
            // before the load are gone.
            notify();
            return;
        }
        reportDamagedFile("Conclusiones.Error al cargar el árbol de frases. Se intenta restaurar backup.", reason,
                          "Error al recuperar la lista de frases. Se intenta restaurar backup.", keptAs);
    }
    try {
        // Thrown so that a missing backup ends in the same handler as a damaged one.
        if (!fileExists(backupFile())) unreadable(backupFile(), "no backup");
        // Copied first and then read under the main name, so the tree comes from the very file
        // that later starts will read.
        platform::copyFile(backupFile(), mainFile());
        readFile(mainFile());
        logLine("Conclusiones.Archivo de frases cargado con éxito.");
    } catch (const std::exception& error) {
        // The damaged main file is aside and the backup still in place: starting empty loses nothing.
        groups_.clear();
        logLine("Conclusiones.Error recuperar backup. Se restaura a original.");
        logLine(reasonOf(error));
        platform::userMessages().showError(
            platform::tr("Error al recuperar restaurar backup. Se vuelve a configuración original."));
        logLine("Conclusiones.Creacion archivo arbol de frases");
        int count = 0;
        // A failure to write here leaves load as an exception, before the listeners run.
        platform::writeCp1252XmlFile(mainFile(), libraryDocument(groups_, count));
    }
    notify();
}

void PhraseLibrary::readFile(const std::filesystem::path& file) {
    groups_.clear();
    pugi::xml_document document;
    platform::readCp1252XmlFile(file, document, kMaxFileBytes);
    const pugi::xml_node root = document.document_element();
    // Each "item" child of the root becomes a group, having no parent; the root's own name and
    // version are not examined.
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
        readItem(child, nullptr, groups_, 0, file);
}

std::string PhraseLibrary::serialized() const {
    int count = 0;
    return platform::serializeCp1252Xml(libraryDocument(groups_, count));
}

int PhraseLibrary::save() {
    // The 0 returned here means that nothing was written; an empty library also returns 0, but
    // after writing its files.
    if (!writable_) {
        logLine("Conclusiones.El archivo de frases dañado no se reemplaza.");
        return 0;
    }
    int count = 0;
    const pugi::xml_document document = libraryDocument(groups_, count);
    log::Traza::getInstance().print(log::modules::GUI, "Guardando el arbol de frases. Cantidad de nodos: %d", count);
    // Serialized once, before any file is touched, so the three files receive the same bytes.
    const std::string bytes = platform::serializeCp1252Xml(document);
    platform::replaceFileAtomically(mainFile(), bytes);
    // The backup follows every save, not only the last start: restored from a copy of the start,
    // a damaged main file would lose every phrase saved since.
    platform::replaceFileAtomically(backupFile(), bytes);
    platform::replaceFileAtomically(secondCopyFile(), bytes);
    return count;
}

// The reference returned stays good while other nodes are added or moved, since the vector holds
// pointers; it ends when the node is removed or the tree is loaded again.
PhraseNode& PhraseLibrary::addGroup(std::string label) {
    auto group = std::make_unique<PhraseNode>();
    group->label = std::move(label);
    PhraseNode& added = *group;
    groups_.push_back(std::move(group));
    notify();
    return added;
}

PhraseNode& PhraseLibrary::addPhrase(PhraseNode& parent, std::string label) {
    auto phrase = std::make_unique<PhraseNode>();
    phrase->label = std::move(label);
    // Set to an empty text rather than left unset, so that writeItem gives the item the attribute
    // readItem requires below the top level.
    phrase->phrase = std::string();
    phrase->parent = &parent;
    PhraseNode& added = *phrase;
    parent.children.push_back(std::move(phrase));
    notify();
    return added;
}

void PhraseLibrary::setLabel(PhraseNode& node, std::string label) {
    node.label = std::move(label);
    notify();
}

void PhraseLibrary::setPhrase(PhraseNode& node, std::optional<std::string> phrase) {
    node.phrase = std::move(phrase);
    notify();
}

// The node keeps its label, its children and its place in the tree.
void PhraseLibrary::makeGroup(PhraseNode& node) {
    node.imageIndex = 0;
    node.phrase.reset();
    notify();
}

// Gives the vector that owns the node, the one to change when it is removed or reordered.
std::vector<std::unique_ptr<PhraseNode>>& PhraseLibrary::siblingsOf(PhraseNode& node) {
    return node.parent ? node.parent->children : groups_;
}

void PhraseLibrary::remove(PhraseNode& node) {
    auto& siblings = siblingsOf(node);
    // Compared by address. The erase destroys the node and its subtree, so the reference must not
    // be used after it; the listeners run on the tree without them.
    std::erase_if(siblings, [&node](const std::unique_ptr<PhraseNode>& sibling) { return sibling.get() == &node; });
    notify();
}

bool PhraseLibrary::moveDown(PhraseNode& node) {
    auto& siblings = siblingsOf(node);
    const auto at = std::find_if(siblings.begin(), siblings.end(), [&node](const auto& sibling) { return sibling.get() == &node; });
    // The test for end comes first, as std::next may not be applied to end. Of A, B, C, moving B
    // down gives A, C, B, and moving C returns false without telling the listeners.
    if (at == siblings.end() || std::next(at) == siblings.end()) return false;
    // Swaps the owning pointers, not the nodes, so references and the children's parent pointers
    // stay valid.
    std::iter_swap(at, std::next(at));
    notify();
    return true;
}

bool PhraseLibrary::moveUp(PhraseNode& node) {
    auto& siblings = siblingsOf(node);
    const auto at = std::find_if(siblings.begin(), siblings.end(), [&node](const auto& sibling) { return sibling.get() == &node; });
    if (at == siblings.end() || at == siblings.begin()) return false;
    std::iter_swap(at, std::prev(at));
    notify();
    return true;
}

// Only addresses are compared and the argument is never dereferenced, so a pointer kept from
// before a removal or a load may be asked about. Null gives false.
bool PhraseLibrary::contains(const PhraseNode* node) const {
    // A std::function because the lambda calls itself by name for the children.
    const std::function<bool(const std::vector<std::unique_ptr<PhraseNode>>&)> within = [&](const auto& nodes) {
        return std::any_of(nodes.begin(), nodes.end(),
                           [&](const auto& candidate) { return candidate.get() == node || within(candidate->children); });
    };
    return node && within(groups_);
}

PhraseLibrary::Subscription PhraseLibrary::subscribe(std::function<void()> listener) {
    // Numbers rise and are not reused, so the map calls the listeners in the order they
    // subscribed.
    const int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return Subscription(this, id);
}

void PhraseLibrary::notify() {
    // A listener may subscribe or unsubscribe while it runs: walk a copy.
    const auto listeners = listeners_;
    // A listener removed during the walk is still called in this round, and one added waits for
    // the next. An exception from a listener ends the walk and reaches whoever made the edit.
    for (const auto& [id, listener] : listeners) listener();
}

} // namespace zazudi::database
