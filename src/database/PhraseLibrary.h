#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The library of predefined phrases the physician drops into a study's conclusion: groups, each
// holding phrases, a phrase being a label and a rich-text (RTF) document. One XML file per language
// in the data folder, "SENTENCES." + code, shared by every study; "SENTENCESBACKUP." + code holds the
// last good library (what the last save wrote, or the main file as it last read well), from which a
// damaged main file is restored; "SENTENCES2." + code is a second copy of every save.
//
// One library object serves every study window of the workstation: the windows edit the same tree
// and each close writes it whole, so that an edit made in one window is never undone by the close
// of another. Everything runs on the GUI thread.
namespace zazudi::database {

// One node of the tree. Groups are the top-level nodes and hold no phrase text; every node below
// the top level is a phrase and holds phrase text, possibly empty. The file may nest phrases below
// phrases; they are kept and written back at the same depth.
struct PhraseNode {
    std::string label;  // UTF-8
    int imageIndex = 0;  // carried through the file unchanged; not shown
    std::optional<std::string> phrase;  // the RTF document, Windows-1252 bytes as the editor wrote it
    PhraseNode* parent = nullptr;  // null for a group
    std::vector<std::unique_ptr<PhraseNode>> children;
};

class PhraseLibrary {
public:
    // An unsubscription when it goes; keep it no longer than the library.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(PhraseLibrary* library, int id) : library_(library), id_(id) {}
        ~Subscription();
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

    private:
        PhraseLibrary* library_ = nullptr;
        int id_ = 0;
    };

    // The code that ends the file names, from the setting "language/application": the setting when
    // it is not empty and holds only letters, digits, '_' and '-' (the code becomes part of a file
    // name and must not leave the folder), else "ES". The letter case is kept.
    static std::string languageCodeOf(std::string_view setting);

    // Items nested deeper than this make a file unreadable (the editor makes two levels).
    static constexpr int kMaxDepth = 32;
    // A larger file is refused before it is read.
    static constexpr std::uint64_t kMaxFileBytes = 64ull * 1024 * 1024;

    // An empty tree over the files of the folder; nothing is read until load.
    PhraseLibrary(std::filesystem::path folder, std::string languageCode);
    ~PhraseLibrary();
    PhraseLibrary(const PhraseLibrary&) = delete;
    PhraseLibrary& operator=(const PhraseLibrary&) = delete;

    const std::string& languageCode() const noexcept { return languageCode_; }
    std::filesystem::path mainFile() const;
    std::filesystem::path backupFile() const;
    std::filesystem::path secondCopyFile() const;

    // Fills the tree from the main file, made empty first when there is none. A file that reads
    // whole is copied over the backup. One that does not is renamed aside ("<name>.bad", ...) and
    // the user told where it went, then the backup is copied in its place and read; when that fails
    // too (or there is no backup) the library starts empty and an empty main file is written. After
    // the load the tree holds exactly what the main file holds. Throws only when the folder cannot
    // be written; a main file that could not be kept aside is left untouched and the library then
    // never writes over it.
    void load();

    // Clears the tree and reads the file into it; throws ZazudiError when the file is missing, not
    // well-formed, or an item lacks a required attribute, has an image index that is no whole number
    // or lies too deep. The items read before the fault stay in the tree.
    void readFile(const std::filesystem::path& file);

    // Writes the whole tree, an empty one included, to the main file, then to the backup and the
    // second copy (each replaced atomically) and logs the count; returns the number of items
    // written, all levels. Throws "error writing file"; the first file that fails keeps its old
    // content, and a main file that could not be written leaves the backup as it was.
    int save();

    // The file's content for the tree as it stands, Windows-1252 bytes.
    std::string serialized() const;

    const std::vector<std::unique_ptr<PhraseNode>>& groups() const noexcept { return groups_; }

    // Edits of the tree. Each tells the subscribers once it is done.
    PhraseNode& addGroup(std::string label);
    // A new phrase, with empty text, at the end of the node's children.
    PhraseNode& addPhrase(PhraseNode& parent, std::string label);
    void setLabel(PhraseNode& node, std::string label);
    void setPhrase(PhraseNode& node, std::optional<std::string> phrase);
    // A group again: image index 0 and no phrase text.
    void makeGroup(PhraseNode& node);
    // Removes the node with everything below it; the reference is gone afterwards.
    void remove(PhraseNode& node);
    // Swaps the node with its next (or previous) sibling; false, nothing changed, without one. A node
    // never leaves its parent.
    bool moveDown(PhraseNode& node);
    bool moveUp(PhraseNode& node);
    // Whether the node is still in the tree.
    bool contains(const PhraseNode* node) const;

    // The listener runs after every edit and every load.
    [[nodiscard]] Subscription subscribe(std::function<void()> listener);

private:
    std::vector<std::unique_ptr<PhraseNode>>& siblingsOf(PhraseNode& node);
    void notify();

    std::filesystem::path folder_;
    std::string languageCode_;
    std::vector<std::unique_ptr<PhraseNode>> groups_;
    bool writable_ = true;  // false while a damaged main file could not be kept aside
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 1;
};

} // namespace zazudi::database
