#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <string_view>

// The one place where the product's files are written. Errors are FileErrors (platform/FileError.h)
// with the texts "error opening file", "error creating file", "error reading file" and "error
// writing file"; each keeps the path and the system's reason, which its detail names for the log.
namespace zazudi::platform {

// Replaces the file whole: writes a temporary file in the same folder, flushes and syncs it, then
// renames it over the target. On any failure the old file is untouched, the temporary file removed
// and "error writing file" thrown.
void replaceFileAtomically(const std::filesystem::path& target, std::string_view content);

// The same, for a writer that saves one file again and again, mostly unchanged: nothing is written
// while the file still holds what this writer last put there (one removed, or of another size, is
// written again). Only bytes this writer made durable count, never bytes merely read: a file read
// at start may be one whose rename a power cut can still undo. False when nothing was written.
bool replaceFileIfChanged(const std::filesystem::path& target, std::string content,
                          std::optional<std::string>& lastStored);

// For a writer about to save again the bytes it read from the file: false when the file no longer
// holds as many bytes; else it syncs the file and its folder, and true. Bytes read count as stored
// only once durable (see replaceFileIfChanged): a save that a crash stopped between its rename and
// its folder's sync leaves a file that a power cut may still take back. Cheaper than writing them
// again, and the file keeps its identity. Throws "error writing file" when a sync fails.
bool makeDurableWhereItStands(const std::filesystem::path& file, std::uint64_t expectedBytes);

// Whether the name is one that replaceFileAtomically gives its temporary files (".<target>.tmp" and
// digits): a file of that name outlives only a save that a crash stopped.
bool isReplacementTemporary(std::string_view fileName);

// Renames the file over the target in one step and makes the rename durable; throws "error writing
// file", both files as they were, when it fails. Every rename of the product's files goes here.
void renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the file, as std::filesystem::remove does: true when it was removed, false when there was
// none or the removal failed (then with the error set). Every removal of the product's files goes here.
bool removeFile(const std::filesystem::path& file, std::error_code& error) noexcept;

// Makes the file's data durable, as the file stands; throws "error writing file".
void syncFile(const std::filesystem::path& file);

// Copies the file whole to a new file that only its owner can read or write, whatever the source's
// rights: written under a temporary name beside the target, synced, renamed over the target, and the
// folder synced. Throws "error opening file" or "error reading file" for the source and "error
// writing file" for the copy, which then leaves no file behind.
void copyFile(const std::filesystem::path& from, const std::filesystem::path& to);

// The whole file, read to its end (a procfs or sysfs file tells a size of 0); throws "error
// opening file" or "error reading file".
std::string readWholeFile(const std::filesystem::path& path);
// The same for a file that may hold at most maxBytes: a larger one throws "error reading file",
// before anything is read or allocated where its size tells it, its size and the limit in the detail.
std::string readWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes);

// A binary file read and written at offsets. The modes that create make the file owner-only and
// never open it through a symbolic link at its name.
class BinaryFile {
public:
    enum class Mode {
        ReadOnly,          // existing file, reading only
        OpenExisting,      // existing file for update ("rb+")
        CreateOrTruncate,  // created or emptied ("wb+")
        CreateExclusive,   // created; fails when the file exists, so nothing is overwritten
        // Created empty under a temporary name beside the path, owner-only; it takes the path's
        // place, replacing a file of that name, at the first commit. Until then the path is untouched,
        // and a file never committed is removed when closed.
        CreateReplacement,
    };

    BinaryFile() = default;
    BinaryFile(const std::filesystem::path& path, Mode mode);
    ~BinaryFile();
    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&& other) noexcept;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    bool isOpen() const noexcept { return fd_ >= 0; }
    const std::filesystem::path& path() const noexcept { return path_; }

    // Reads up to count bytes at offset; fewer only at the end of the file.
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t count) const;
    // Writes all bytes at offset, or throws "error writing file".
    void writeAt(std::uint64_t offset, const void* data, std::size_t count);
    void append(const void* data, std::size_t count);
    std::uint64_t size() const;
    void truncate(std::uint64_t size);
    // Makes what this object wrote durable. A file it has not written since its last sync is not
    // synced again: the road syncs a study's recording and beats at every save, mostly unchanged.
    // The first sync after opening always goes to the disk, whoever wrote the file before.
    void sync();
    // Makes the file durable under its path: syncs it and, for a replacement not yet in place, renames
    // it over the path and syncs the folder. Throws "error writing file", the path as it was.
    void commit();
    // Closes the file; a failure to close (data not written) throws "error writing file".
    void close();

private:
    void closeDescriptor() noexcept;

    std::filesystem::path path_;
    std::filesystem::path temporary_;  // where an uncommitted replacement lies; empty otherwise
    int fd_ = -1;
    bool unsynced_ = true;  // written (or never synced) since the last sync
};

// Creates the folder and the parents it lacks, each readable by the owner only whatever the umask
// (the data holds patient records), or makes an existing folder of the user owner-only. Refuses a
// folder of another user ("la carpeta pertenece a otro usuario") or one that the group or others
// can write ("otros usuarios pueden escribir en la carpeta"); a folder that cannot be made or
// narrowed throws "error creating file". The detail names the folder and why.
void createPrivateFolder(const std::filesystem::path& folder);

} // namespace zazudi::platform
