/*
 * Keeps an append-only log of index saves, each framed with a mark, a length and a hash. Reading
 * checks the header, walks the frames in order and then picks the entries that apply to the index
 * file whose size and hash the caller gives. Each write starts at a byte offset supplied by the
 * caller, normally the validBytes of a read or the size returned by the previous write, since the
 * object itself remembers only the path. Appending, marking a fold and rewriting the journal share
 * the same framing, so a change to the layout must be made in both reader and writers.
 */
#include "database/IndexJournal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/FileIO.h"
#include "platform/LittleEndian.h"
#include "platform/ZazudiError.h"

namespace zazudi::database {
namespace {

constexpr std::string_view kMagic = "ZZIDXJ01";
constexpr std::uint32_t kEntryMark = 0x4559524Eu;  // "NRYE" on disk: where an entry must begin
constexpr std::uint32_t kFoldMark = 0x444C4F46u;   // "FOLD" on disk: a fold mark in place of an entry

// These constants, like the rotations below, are part of the file format: changing one makes the
// hashes in existing journals fail to match.
constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;

// Multiplication carries bits only upwards; the rotation brings high bits down so that the second
// multiplication spreads them again.
std::uint64_t mixLane(std::uint64_t lane, std::uint64_t word) noexcept {
    return std::rotl(lane + word * kPrime2, 31) * kPrime1;
}

// Covers the first 24 of the 32 header bytes, those before the check itself, so they must be
// filled in before it is called.
std::uint64_t headerCheck(const char* header) noexcept {
    return IndexJournal::contentHash(std::string_view(header, IndexJournal::kHeaderBytes - 8));
}

// Layout: magic at byte 0, index size at 8, index hash at 16, check at 24.
std::string header(std::uint64_t indexSize, std::uint64_t indexHash) {
    std::string bytes(IndexJournal::kHeaderBytes, '\0');
    std::memcpy(bytes.data(), kMagic.data(), kMagic.size());
    platform::putUInt64(bytes.data() + 8, indexSize);
    platform::putUInt64(bytes.data() + 16, indexHash);
    platform::putUInt64(bytes.data() + 24, headerCheck(bytes.data()));
    return bytes;
}

} // namespace

std::uint64_t IndexJournal::contentHash(std::string_view bytes) noexcept {
    ContentHasher hasher;
    hasher.add(bytes);
    return hasher.finish();
}

// Unsigned arithmetic wraps, so 0 - kPrime1 is well defined.
IndexJournal::ContentHasher::ContentHasher() noexcept : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1} {}

// How the bytes are split between calls does not affect the hash. Adding 40 bytes steps over 32
// and holds 8; adding 30 more takes 24 to fill the block, steps over it and holds the last 6.
void IndexJournal::ContentHasher::add(std::string_view bytes) noexcept {
    size_ += bytes.size();
    // Four lanes over 32 bytes a step keep the multiplications independent of one another.
    const auto step = [this](const char* block) {
        for (std::size_t lane = 0; lane < 4; ++lane) {
            lanes_[lane] = mixLane(lanes_[lane], platform::getUInt64(block + 8 * lane));
        }
    };
    if (pendingBytes_ != 0) {
        const std::size_t taken = std::min(bytes.size(), pending_.size() - pendingBytes_);
        std::memcpy(pending_.data() + pendingBytes_, bytes.data(), taken);
        pendingBytes_ += taken;
        bytes.remove_prefix(taken);
        // Without this return, the copy at the end would reset pendingBytes_ to 0 and lose the
        // bytes held so far.
        if (pendingBytes_ < pending_.size()) return;
        step(pending_.data());
        pendingBytes_ = 0;
    }
    std::size_t at = 0;
    for (; at + 32 <= bytes.size(); at += 32) step(bytes.data() + at);
    std::memcpy(pending_.data(), bytes.data() + at, bytes.size() - at);
    pendingBytes_ = bytes.size() - at;
}

// Leaves the state untouched, so more bytes may be added afterwards. The held tail goes in by
// eights and then singly: 13 bytes make one word and five single bytes. The total size is mixed in
// as well.
std::uint64_t IndexJournal::ContentHasher::finish() const noexcept {
    std::uint64_t hash = std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) + std::rotl(lanes_[2], 12) +
                         std::rotl(lanes_[3], 18) + size_;
    std::size_t at = 0;
    for (; at + 8 <= pendingBytes_; at += 8) {
        hash = std::rotl(hash ^ mixLane(0, platform::getUInt64(pending_.data() + at)), 27) * kPrime1 + kPrime3;
    }
    for (; at < pendingBytes_; ++at) {
        hash = std::rotl(hash ^ (static_cast<unsigned char>(pending_[at]) * kPrime3), 11) * kPrime1;
    }
    // The shifts fold high bits into low ones, so that every part of the result depends on the
    // earlier mixing.
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    return hash ^ (hash >> 32);
}

// Gathers the entries with their offsets first and chooses among them only at the end, because a
// fold mark further on can change which ones apply.
std::optional<IndexJournal::Contents> IndexJournal::read(std::uint64_t indexSize, std::uint64_t indexHash,
                                                          std::uint64_t maxBytes) const {
    std::error_code error;
    // When existence cannot be determined, the file is opened anyway, so that a file error is not
    // taken for a missing journal.
    if (!std::filesystem::exists(file_, error) && !error) return std::nullopt;
    Contents contents;
    const platform::BinaryFile in(file_, platform::BinaryFile::Mode::ReadOnly);
    const std::uint64_t size = in.size();
    if (size > maxBytes) {
        contents.end = End::Damaged;
        contents.reason = std::to_string(size) + " bytes, more than " + std::to_string(maxBytes);
        return contents;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    bytes.resize(in.readAt(0, bytes.data(), bytes.size()));
    if (bytes.size() < kHeaderBytes) {
        // The header goes with the first entry in one synced write: a shorter file holds no save.
        contents.end = bytes.empty() ? End::Whole : End::Torn;
        contents.reason = "header cut short";
        return contents;
    }
    if (std::string_view(bytes).substr(0, kMagic.size()) != kMagic ||
        platform::getUInt64(bytes.data() + 24) != headerCheck(bytes.data())) {
        contents.end = End::Damaged;
        contents.reason = "no journal header";
        return contents;
    }
    // A mismatch does not yet make the journal stale: a later fold mark may name this index file.
    const bool overThisFile =
        platform::getUInt64(bytes.data() + 8) == indexSize && platform::getUInt64(bytes.data() + 16) == indexHash;
    std::vector<std::pair<std::size_t, std::string_view>> entries;  // each with where it begins
    std::optional<std::uint64_t> foldedBytes;  // from the last fold mark naming this index file
    // Whatever ended the reading, the entries that apply are those the header or a fold mark gives.
    const auto settle = [&](End end, std::string reason) {
        // The fresh Contents has validBytes 0 and no entries, whatever was read.
        if (!overThisFile && !foldedBytes) {
            Contents stale;
            stale.end = End::Stale;
            stale.reason = "written over another index file";
            return stale;
        }
        for (const auto& [at, entry] : entries) {
            // A matching fold mark takes precedence over the header. With entries at bytes 32, 100
            // and 180 and foldedBytes 180, only the last is given, since the fold's file already
            // holds the others.
            if (!foldedBytes || at >= *foldedBytes) contents.entries.emplace_back(entry);
        }
        contents.foldedBytes = foldedBytes.value_or(0);
        contents.end = end;
        contents.reason = std::move(reason);
        // This empties contents, so settle can be called only once, as the value returned.
        return std::move(contents);
    };
    std::size_t at = kHeaderBytes;
    contents.validBytes = at;
    while (at < bytes.size()) {
        const std::size_t left = bytes.size() - at;
        if (left < kEntryHeaderBytes) return settle(End::Torn, "entry header cut short at byte " + std::to_string(at));
        const std::uint32_t mark = platform::getUInt32(bytes.data() + at);
        const std::uint64_t length = platform::getUInt32(bytes.data() + at + 4);
        const std::uint64_t hash = platform::getUInt64(bytes.data() + at + 8);
        // A fold mark must have exactly 24 bytes of content, which keeps the three reads from it
        // below within bounds.
        if (mark != kEntryMark && (mark != kFoldMark || length != kFoldMarkBytes - kEntryHeaderBytes)) {
            return settle(End::Damaged, "no entry at byte " + std::to_string(at));
        }
        // The subtraction cannot wrap, as left was found to be at least kEntryHeaderBytes.
        if (length > left - kEntryHeaderBytes) return settle(End::Torn, "entry cut short at byte " + std::to_string(at));
        const std::string_view entry(bytes.data() + at + kEntryHeaderBytes, static_cast<std::size_t>(length));
        if (contentHash(entry) != hash) {
            // The last entry's pages may reach the disk in any order before its sync: its bytes
            // are then no save. One with entries after it was synced whole and has been damaged since.
            const bool last = at + kEntryHeaderBytes + length == bytes.size();
            return settle(last ? End::Torn : End::Damaged,
                          "entry at byte " + std::to_string(at) + " does not match its hash");
        }
        if (mark == kEntryMark) {
            // These are views into bytes; settle copies the chosen ones into strings before bytes
            // goes away.
            entries.emplace_back(at, entry);
        } else if (platform::getUInt64(entry.data()) == indexSize && platform::getUInt64(entry.data() + 8) == indexHash) {
            // A later matching mark replaces an earlier one.
            foldedBytes = platform::getUInt64(entry.data() + 16);
        }
        at += kEntryHeaderBytes + static_cast<std::size_t>(length);
        // Moves on only past a frame that passed its checks, so it is where the next append can
        // begin.
        contents.validBytes = at;
    }
    return settle(End::Whole, {});
}

std::uint64_t IndexJournal::append(std::uint64_t validBytes, std::uint64_t indexSize, std::uint64_t indexHash,
                                   std::string_view entry) {
    return appendBytes(validBytes, indexSize, indexHash, record(kEntryMark, entry));
}

// The content holds size, hash and foldedBytes in the order read takes them. The entry goes before
// the mark but begins at validBytes, so with foldedBytes no greater than that it still applies
// over the fold's file.
std::uint64_t IndexJournal::appendFoldMark(std::uint64_t validBytes, std::string_view entry, const FoldMark& mark) {
    std::array<char, kFoldMarkBytes - kEntryHeaderBytes> fold{};
    platform::putUInt64(fold.data(), mark.indexSize);
    platform::putUInt64(fold.data() + 8, mark.indexHash);
    platform::putUInt64(fold.data() + 16, mark.foldedBytes);
    std::string bytes = entry.empty() ? std::string() : record(kEntryMark, entry);
    bytes += record(kFoldMark, std::string_view(fold.data(), fold.size()));
    // The journal has its header: a journal never begins with a mark.
    return appendBytes(validBytes, 0, 0, bytes);
}

// Both offsets must lie on frame boundaries, with from no greater than to, or the unsigned
// difference wraps.
std::uint64_t IndexJournal::continueOnly(std::uint64_t from, std::uint64_t to, std::uint64_t indexSize,
                                         std::uint64_t indexHash, std::string_view entry) {
    std::string kept(static_cast<std::size_t>(to - from), '\0');
    {
        // The reader lives only in this block, so it is gone before the replacement takes the same
        // name.
        const platform::BinaryFile in(file_, platform::BinaryFile::Mode::ReadOnly);
        if (in.readAt(from, kept.data(), kept.size()) != kept.size()) {
            throw platform::ZazudiError("error writing file", file_.string() + ": shorter than its saves");
        }
    }
    std::string bytes = header(indexSize, indexHash);
    // Whole entries, read and checked before: each one's length is that written.
    for (std::size_t at = 0; at + kEntryHeaderBytes <= kept.size();) {
        const std::size_t length = kEntryHeaderBytes + platform::getUInt32(kept.data() + at + 4);
        // Frames are copied unchanged: the hash covers the content and not the position, so it
        // still holds at the new offset.
        if (platform::getUInt32(kept.data() + at) == kEntryMark) bytes.append(kept, at, length);
        at += length;
    }
    if (!entry.empty()) bytes += record(kEntryMark, entry);
    platform::BinaryFile out(file_, platform::BinaryFile::Mode::CreateReplacement);
    out.writeAt(0, bytes.data(), bytes.size());
    out.commit();
    out.close();
    // Offsets into the former journal no longer apply; later appends must start from this size.
    return bytes.size();
}

// The length field has 32 bits, so the content must be shorter than 4 GiB.
std::string IndexJournal::record(std::uint32_t mark, std::string_view bytes) {
    std::string made(kEntryHeaderBytes, '\0');
    platform::putUInt32(made.data(), mark);
    platform::putUInt32(made.data() + 4, static_cast<std::uint32_t>(bytes.size()));
    platform::putUInt64(made.data() + 8, contentHash(bytes));
    made.append(bytes);
    return made;
}

// A 100-byte entry in a new journal gives 32 + 16 + 100 = 148; a 50-byte one appended there gives
// 148 + 16 + 50 = 214.
std::uint64_t IndexJournal::appendBytes(std::uint64_t validBytes, std::uint64_t indexSize, std::uint64_t indexHash,
                                        std::string_view records) {
    std::string bytes;
    if (validBytes == 0) bytes = header(indexSize, indexHash);
    bytes.append(records);
    const std::uint64_t end = validBytes + bytes.size();
    if (validBytes == 0) {
        // A new journal takes its name whole, header and first entry synced, and its name is synced
        // too, so that it outlives a power cut as its entry must.
        platform::BinaryFile out(file_, platform::BinaryFile::Mode::CreateReplacement);
        out.writeAt(0, bytes.data(), bytes.size());
        out.commit();
        out.close();
        return end;
    }
    platform::BinaryFile out(file_, platform::BinaryFile::Mode::OpenExisting);
    out.writeAt(validBytes, bytes.data(), bytes.size());
    // A save that failed half-way left bytes after the last whole entry: they go, or they would
    // stand between it and this one.
    if (out.size() != end) out.truncate(end);
    // Syncing after both the write and the cut makes the two durable before the new size is
    // returned.
    out.sync();
    out.close();
    return end;
}

// Cutting to 0 leaves an empty file, which read reports as whole and without entries.
void IndexJournal::truncate(std::uint64_t validBytes) {
    platform::BinaryFile out(file_, platform::BinaryFile::Mode::OpenExisting);
    out.truncate(validBytes);
    out.sync();
    out.close();
}

bool IndexJournal::remove(std::error_code& error) noexcept {
    // The result rests on error alone, so a value left by an earlier call must not remain.
    error.clear();
    platform::removeFile(file_, error);
    return !error;
}

} // namespace zazudi::database
