#include "database/IndexFileWriter.h"

#include "platform/ZazudiError.h"

namespace zazudi::database {

IndexFileWriter::IndexFileWriter(std::filesystem::path file, std::size_t pieceBytes, std::size_t reservedBytes)
    : file_(std::move(file)), pieceBytes_(pieceBytes) {
    piece_.reserve(reservedBytes);
}

void IndexFileWriter::write() {
    try {
        if (!out_) out_.emplace(file_, platform::BinaryFile::Mode::CreateReplacement);
    } catch (const platform::ZazudiError& error) {
        // A save that fails says so in the words of every other failed save of the index.
        throw platform::ZazudiError("error writing file", error.detail());
    }
    out_->writeAt(written_, piece_.data(), piece_.size());
    hasher_.add(piece_);
    written_ += piece_.size();
    piece_.clear();
}

} // namespace zazudi::database
