#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "database/IndexJournal.h"
#include "platform/FileIO.h"

// An index file written to a replacement of it a piece at a time as its records are formatted,
// and hashed as it goes: fresh memory for a whole copy of 200 MB cost more than the formatting.
// The replacement is made at the first piece written; the file keeps its name until it is
// committed, and a replacement never committed goes when the writer does.
namespace zazudi::database {

class IndexFileWriter {
public:
    // Room for a piece and the record that ends it is taken up front: reservedBytes.
    IndexFileWriter(std::filesystem::path file, std::size_t pieceBytes, std::size_t reservedBytes);

    // The piece being formatted.
    std::string& text() noexcept { return piece_; }
    // Whether a piece has gone to the replacement.
    bool started() const noexcept { return out_.has_value(); }
    void writeIfFull() {
        if (piece_.size() >= pieceBytes_) write();
    }
    // Writes the piece to the replacement; throws "error writing file".
    void write();
    // The replacement, once a piece has been written.
    platform::BinaryFile& file() { return *out_; }
    std::uint64_t bytes() const noexcept { return written_; }
    std::uint64_t hash() const noexcept { return hasher_.finish(); }

private:
    std::filesystem::path file_;
    std::size_t pieceBytes_;
    std::string piece_;
    std::optional<platform::BinaryFile> out_;
    IndexJournal::ContentHasher hasher_;
    std::uint64_t written_ = 0;
};

} // namespace zazudi::database
