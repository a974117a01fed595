#include "platform/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileError.h"
#include "platform/FileFaults.h"
#include "platform/Numbers.h"

namespace zazudi::platform {
namespace {

constexpr const char* kOpenError = fileErrors::open;
constexpr const char* kCreateError = fileErrors::create;
constexpr const char* kReadError = fileErrors::read;
constexpr const char* kWriteError = fileErrors::write;

// Explicit modes: the umask can only take rights away, never give the group or others any.
constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kPrivateFolderMode = 0700;

[[noreturn]] void fail(const char* text, const std::filesystem::path& path, int error) {
    throw FileError(text, path, error);
}

[[noreturn]] void failFolder(const std::filesystem::path& folder, int error) {
    throw FileError(kCreateError, folder, error, FileError::Target::Folder);
}

int injectedError(FileOperation operation, const std::filesystem::path& file) {
    IFileFaultHook* hook = fileFaultHook();
    return hook ? hook->beforeFileOperation(operation, file) : 0;
}

// Writes every byte or returns the errno of the failure. Under a fault hook a write goes in two
// halves, so that tests can stop it or make it fail half done, as a full disk or a crash would.
int writeFully(int fd, const std::filesystem::path& file, const void* data, std::size_t count, std::uint64_t offset,
               bool atOffset) {
    if (const int error = injectedError(FileOperation::Write, file)) return error;
    const auto* bytes = static_cast<const char*>(data);
    std::size_t beforeRest = fileFaultHook() && count > 1 ? count / 2 : count;
    while (count > 0) {
        if (beforeRest == 0) {
            if (const int error = injectedError(FileOperation::WriteRest, file)) return error;
            beforeRest = count;
        }
        const ssize_t written = atOffset ? ::pwrite(fd, bytes, beforeRest, static_cast<off_t>(offset))
                                         : ::write(fd, bytes, beforeRest);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return ENOSPC;
        bytes += written;
        count -= static_cast<std::size_t>(written);
        beforeRest -= static_cast<std::size_t>(written);
        offset += static_cast<std::uint64_t>(written);
    }
    return 0;
}

int syncDescriptor(int fd, const std::filesystem::path& file) {
    if (const int error = injectedError(FileOperation::Sync, file)) return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

int renameThroughSeam(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (const int error = injectedError(FileOperation::Rename, to)) return error;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A rename is durable only once the folder entry is on disk. A folder that cannot be synced leaves
// the rename done and nothing to undo, so its failure is not reported.
void syncFolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (injectedError(FileOperation::SyncFolder, folder) != 0) return;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

constexpr const char* kTemporaryMarker = ".tmp";
constexpr std::size_t kTemporaryDigits = 9;

std::filesystem::path temporaryNameBeside(const std::filesystem::path& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return target.parent_path() /
           ("." + target.filename().string() + kTemporaryMarker + std::to_string(random() % 1000000000));
}

// Creates a new owner-only file under a free temporary name beside the target; -1 with errno set
// when none could be made. A save stopped by a crash leaves its temporary file behind; its name is
// only ever skipped.
int createTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary) {
    constexpr int kNameAttempts = 100;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kNameAttempts; ++attempt) {
        temporary = temporaryNameBeside(target);
        // Never through a link planted at the name, and owner-only whatever the umask.
        fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
        if (fd < 0 && errno != EEXIST) break;
    }
    return fd;
}

} // namespace

void replaceFileAtomically(const std::filesystem::path& target, std::string_view content) {
    std::filesystem::path temporary;
    const int fd = createTemporaryBeside(target, temporary);
    if (fd < 0) fail(kWriteError, temporary, errno);
    int error = writeFully(fd, temporary, content.data(), content.size(), 0, false);
    if (error == 0) error = syncDescriptor(fd, temporary);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) error = renameThroughSeam(temporary, target);
    if (error != 0) {
        ::unlink(temporary.c_str());
        fail(kWriteError, target, error);
    }
    syncFolderOf(target);
}

bool replaceFileIfChanged(const std::filesystem::path& target, std::string content,
                          std::optional<std::string>& lastStored) {
    std::error_code error;
    if (lastStored && content == *lastStored && std::filesystem::file_size(target, error) == content.size() && !error) {
        return false;
    }
    // Forgotten first: a failed save leaves the file in either state, and the next save writes.
    lastStored.reset();
    replaceFileAtomically(target, content);
    lastStored = std::move(content);
    return true;
}

bool makeDurableWhereItStands(const std::filesystem::path& file, std::uint64_t expectedBytes) {
    std::error_code error;
    if (std::filesystem::file_size(file, error) != expectedBytes || error) return false;
    syncFile(file);
    syncFolderOf(file);
    return true;
}

bool isReplacementTemporary(std::string_view fileName) {
    const std::size_t marker = fileName.rfind(kTemporaryMarker);
    if (fileName.empty() || fileName.front() != '.' || marker == std::string_view::npos || marker < 2) return false;
    const std::string_view digits = fileName.substr(marker + std::char_traits<char>::length(kTemporaryMarker));
    return !digits.empty() && digits.size() <= kTemporaryDigits &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (const int error = renameThroughSeam(from, to)) fail(kWriteError, to, error);
    syncFolderOf(to);
}

bool removeFile(const std::filesystem::path& file, std::error_code& error) noexcept {
    error.clear();
    if (const int injected = injectedError(FileOperation::Remove, file)) {
        error.assign(injected, std::generic_category());
        return false;
    }
    if (::unlink(file.c_str()) == 0) return true;
    if (errno != ENOENT) error.assign(errno, std::generic_category());
    return false;
}

void syncFile(const std::filesystem::path& file) { BinaryFile(file, BinaryFile::Mode::ReadOnly).sync(); }

void copyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    constexpr std::size_t kChunk = 1 << 20;
    const BinaryFile source(from, BinaryFile::Mode::ReadOnly);
    BinaryFile copy(to, BinaryFile::Mode::CreateReplacement);
    // A small file is copied through a buffer of its size, not a zeroed megabyte; one that grows
    // while copied is read on through the same buffer.
    std::string chunk(static_cast<std::size_t>(std::clamp<std::uint64_t>(source.size(), 1, kChunk)), '\0');
    for (std::uint64_t offset = 0;;) {
        const std::size_t got = source.readAt(offset, chunk.data(), chunk.size());
        if (got == 0) break;
        copy.writeAt(offset, chunk.data(), got);
        offset += got;
    }
    copy.commit();
}

std::string readWholeFile(const std::filesystem::path& path) {
    return readWholeFile(path, std::numeric_limits<std::uint64_t>::max());
}

std::string readWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes) {
    const BinaryFile file(path, BinaryFile::Mode::ReadOnly);
    const std::uint64_t size = file.size();
    if (size > maxBytes) {
        throw FileError(kReadError, path, EFBIG, FileError::Target::File,
                        std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " it may hold");
    }
    std::string content(size, '\0');
    if (file.readAt(0, content.data(), content.size()) != content.size()) {
        fail(kReadError, path, EIO);
    }
    // The kernel's files (procfs, sysfs) tell a size of 0 whatever they hold: read on to the end.
    char chunk[4096];
    while (const std::size_t got = file.readAt(content.size(), chunk, sizeof chunk)) {
        if (content.size() + got > maxBytes) {
            throw FileError(kReadError, path, EFBIG, FileError::Target::File,
                            "more than the " + std::to_string(maxBytes) + " bytes it may hold");
        }
        content.append(chunk, got);
    }
    return content;
}

BinaryFile::BinaryFile(const std::filesystem::path& path, Mode mode) : path_(path) {
    int flags = O_CLOEXEC;
    const char* errorText = kOpenError;
    switch (mode) {
    case Mode::ReadOnly: flags |= O_RDONLY; break;
    case Mode::OpenExisting: flags |= O_RDWR; break;
    // The modes that create never write through a link planted at the name.
    case Mode::CreateOrTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW; errorText = kCreateError; break;
    case Mode::CreateExclusive: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; errorText = kCreateError; break;
    case Mode::CreateReplacement:
        fd_ = createTemporaryBeside(path, temporary_);
        if (fd_ < 0) fail(kCreateError, temporary_, errno);
        return;
    }
    if (mode == Mode::CreateOrTruncate) {
        if (const int error = injectedError(FileOperation::Truncate, path)) fail(errorText, path, error);
    }
    fd_ = ::open(path.c_str(), flags, kPrivateFileMode);
    if (fd_ < 0) fail(errorText, path, errno);
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        fail(errorText, path, EISDIR);
    }
}

BinaryFile::~BinaryFile() { closeDescriptor(); }

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::move(other.temporary_)), fd_(other.fd_),
      unsynced_(other.unsynced_) {
    other.temporary_.clear();
    other.fd_ = -1;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    if (this != &other) {
        closeDescriptor();
        path_ = std::move(other.path_);
        temporary_ = std::move(other.temporary_);
        fd_ = other.fd_;
        unsynced_ = other.unsynced_;
        other.temporary_.clear();
        other.fd_ = -1;
    }
    return *this;
}

void BinaryFile::closeDescriptor() noexcept {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

std::size_t BinaryFile::readAt(std::uint64_t offset, void* buffer, std::size_t count) const {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got = ::pread(fd_, bytes + total, count - total, static_cast<off_t>(offset + total));
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(kReadError, path_, errno);
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

void BinaryFile::writeAt(std::uint64_t offset, const void* data, std::size_t count) {
    unsynced_ = true;
    if (const int error = writeFully(fd_, temporary_.empty() ? path_ : temporary_, data, count, offset, true)) {
        fail(kWriteError, path_, error);
    }
}

void BinaryFile::append(const void* data, std::size_t count) { writeAt(size(), data, count); }

std::uint64_t BinaryFile::size() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) fail(kReadError, path_, errno);
    return static_cast<std::uint64_t>(info.st_size);
}

void BinaryFile::truncate(std::uint64_t newSize) {
    unsynced_ = true;
    int error = injectedError(FileOperation::Truncate, temporary_.empty() ? path_ : temporary_);
    if (error == 0 && ::ftruncate(fd_, static_cast<off_t>(newSize)) != 0) error = errno;
    if (error != 0) fail(kWriteError, path_, error);
}

void BinaryFile::sync() {
    if (!unsynced_) return;
    if (const int error = syncDescriptor(fd_, temporary_.empty() ? path_ : temporary_)) fail(kWriteError, path_, error);
    unsynced_ = false;
}

void BinaryFile::commit() {
    sync();
    if (temporary_.empty()) return;
    if (const int error = renameThroughSeam(temporary_, path_)) fail(kWriteError, path_, error);
    temporary_.clear();
    syncFolderOf(path_);
}

void BinaryFile::close() {
    if (fd_ < 0) return;
    if (!temporary_.empty()) {
        closeDescriptor();
        return;
    }
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0) fail(kWriteError, path_, errno);
}

void createPrivateFolder(const std::filesystem::path& folder) {
    struct stat info {};
    // The folder is there at every start but the first: one look, not a try at making each parent
    // from the root, which cost a start-up a dozen calls to the system.
    if (::stat(folder.c_str(), &info) != 0) {
        // Each missing folder, parents too, is made owner-only: an umask of 000 would leave them open.
        std::filesystem::path made;
        for (const std::filesystem::path& part : folder.lexically_normal()) {
            made /= part;
            if (::mkdir(made.c_str(), kPrivateFolderMode) == 0) {
                if (::chmod(made.c_str(), kPrivateFolderMode) != 0) failFolder(made, errno);
            } else if (errno != EEXIST) {
                failFolder(made, errno);
            }
        }
        if (::stat(folder.c_str(), &info) != 0) failFolder(folder, errno);
    }
    if (!S_ISDIR(info.st_mode)) failFolder(folder, ENOTDIR);
    // A folder that someone else owns or may write could hold files planted for us to read or
    // follow; it is refused, never quietly taken over.
    if (info.st_uid != ::geteuid()) {
        throw FileError(fileErrors::foreignFolder, folder, 0, FileError::Target::Folder,
                        formatC("propietario uid %u, el programa corre como uid %u", info.st_uid, ::geteuid()));
    }
    const mode_t rights = info.st_mode & 07777;
    if ((rights & (S_IWGRP | S_IWOTH)) != 0) {
        throw FileError(fileErrors::sharedFolder, folder, 0, FileError::Target::Folder,
                        "permisos " + formatC("%04o", rights) + "; solo el propietario debe poder usarla (chmod 700)");
    }
    if (rights != kPrivateFolderMode && ::chmod(folder.c_str(), kPrivateFolderMode) != 0) failFolder(folder, errno);
}

} // namespace zazudi::platform
