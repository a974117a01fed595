#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The changes saved to an index since its file was last written whole, appended beside it
// ("STUDIES.journal"), so that a save writes what changed and not the whole index. The file begins
// with the size and the content hash of the index file it continues: an index written whole since
// (a fold that a kill stopped before the journal went) no longer matches, and the journal is passed
// over, never applied twice. Each entry is one save, with its length and the hash of its bytes,
// written and synced before the save returns: an entry a kill cut short, the last one, is no save
// and is dropped; a bad entry with entries after it is damage.
//
// A fold written while saves went on holds the entries up to where it began, not those after: a
// fold mark, appended before the fold's file takes the index's name, names that file and where its
// entries end, so that the journal continues it from there until it is written again for it alone.
namespace zazudi::database {

class IndexJournal {
public:
    enum class End {
        Whole,    // every entry read
        Torn,     // the last entry cut short or its bytes not those written: dropped
        Damaged,  // an entry that is not one, with bytes after it; the entries before it read
        Stale,    // written over another index file, and no fold mark names this one: no entry applies
    };

    struct Contents {
        std::vector<std::string> entries;  // each one save's bytes, in order
        std::uint64_t validBytes = 0;      // where the last whole entry ends (0 for no header either)
        End end = End::Whole;
        std::string reason;  // for Torn, Damaged and Stale, for the log
        // Where the entries given begin when a fold mark gave them; 0 when the header did.
        std::uint64_t foldedBytes = 0;
    };

    // A fold's file, written from the records that the index file the header names and the
    // entries before byte foldedBytes give.
    struct FoldMark {
        std::uint64_t foldedBytes;
        std::uint64_t indexSize;
        std::uint64_t indexHash;
    };

    explicit IndexJournal(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& file() const noexcept { return file_; }

    // The hash the journal keeps of the index file's bytes: eight bytes a step, so that it costs
    // little beside reading them.
    static std::uint64_t contentHash(std::string_view bytes) noexcept;

    // The same hash over bytes given in pieces, for a file written a piece at a time.
    class ContentHasher {
    public:
        ContentHasher() noexcept;
        void add(std::string_view bytes) noexcept;
        std::uint64_t finish() const noexcept;

    private:
        std::array<std::uint64_t, 4> lanes_;
        std::uint64_t size_ = 0;
        std::array<char, 32> pending_ = {};  // the bytes short of a whole step of 32
        std::size_t pendingBytes_ = 0;
    };

    // The entries, checked against the index file they continue: all of them when the header names
    // it, those after the last fold mark that names it otherwise. Nothing when there is no journal.
    // A journal larger than maxBytes is damage, refused before it is read. Throws the file errors of
    // platform::BinaryFile when it cannot be read.
    std::optional<Contents> read(std::uint64_t indexSize, std::uint64_t indexHash, std::uint64_t maxBytes) const;

    // Writes the entry after the first validBytes bytes (the header first when 0: a new journal of
    // that index file), cuts off whatever followed them and syncs; returns the journal's new size.
    // Throws "error writing file"; the entries before validBytes stay as they were.
    std::uint64_t append(std::uint64_t validBytes, std::uint64_t indexSize, std::uint64_t indexHash,
                         std::string_view entry);
    // Appends after the first validBytes bytes (a journal with its header) the entry, when there
    // is one, and the mark of a fold, in one synced write; returns the journal's new size. The mark
    // is made durable before the fold's file takes the index's name.
    std::uint64_t appendFoldMark(std::uint64_t validBytes, std::string_view entry, const FoldMark& mark);
    // Replaces the journal with a new one over the index file of that size and hash: the entries
    // between byte from and byte to (the saves after a fold's), without fold marks, then the entry
    // when there is one. Returns its size; throws "error writing file", the journal as it was.
    std::uint64_t continueOnly(std::uint64_t from, std::uint64_t to, std::uint64_t indexSize,
                               std::uint64_t indexHash, std::string_view entry);
    // Cuts the journal back to its first validBytes bytes (a torn entry dropped) and syncs it.
    void truncate(std::uint64_t validBytes);
    // Removes the journal; false, with the error set, when it was there and could not be removed.
    bool remove(std::error_code& error) noexcept;

    static constexpr std::size_t kHeaderBytes = 32;
    static constexpr std::size_t kEntryHeaderBytes = 16;
    static constexpr std::size_t kFoldMarkBytes = kEntryHeaderBytes + 24;

private:
    // An entry, or a fold mark, with its header.
    static std::string record(std::uint32_t mark, std::string_view bytes);
    std::uint64_t appendBytes(std::uint64_t validBytes, std::uint64_t indexSize, std::uint64_t indexHash,
                              std::string_view records);

    std::filesystem::path file_;
};

} // namespace zazudi::database
