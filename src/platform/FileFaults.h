#pragma once

#include <cstddef>
#include <filesystem>

// A seam for tests that make the system's file operations fail, or stop the process at one of
// them. Every write, fsync, rename, removal and truncation of the product's files goes through the
// one file helper, which asks the installed hook first.
namespace zazudi::platform {

enum class FileOperation {
    Write,       // a write begins
    WriteRest,   // half of a write's bytes are written, the rest begins: a fault here is a short write
    Sync,        // a file's data is made durable
    SyncFolder,  // a folder's entries are made durable; a failure here cannot undo what was renamed, so
                 // it is not reported
    Rename,      // a file takes another's name, replacing it
    Remove,      // a file is removed
    Truncate,    // a file is opened emptied, or cut to a size
};

class IFileFaultHook {
public:
    virtual ~IFileFaultHook() = default;
    // Called before the operation; a non-zero errno makes the operation fail with it.
    virtual int beforeOperation(FileOperation operation) = 0;
    // The same, with the file or folder the operation is about (for a rename, the name it takes);
    // hooks that follow what becomes durable read it. By default only the operation counts.
    virtual int beforeFileOperation(FileOperation operation, const std::filesystem::path& file) {
        static_cast<void>(file);
        return beforeOperation(operation);
    }
};

// Installs the hook for the whole process (null removes it). Tests only.
void setFileFaultHook(IFileFaultHook* hook);
IFileFaultHook* fileFaultHook();

} // namespace zazudi::platform
