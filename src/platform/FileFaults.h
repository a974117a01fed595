#pragma once

#include <cstddef>

// A seam for tests that make the system's file operations fail. Every write, fsync and rename
// of the product's files goes through the one file helper, which asks the installed hook first.
namespace zazudi::platform {

enum class FileOperation { Write, Sync, Rename };

class IFileFaultHook {
public:
    virtual ~IFileFaultHook() = default;
    // Called before the operation; a non-zero errno makes the operation fail with it.
    virtual int beforeOperation(FileOperation operation) = 0;
};

// Installs the hook for the whole process (null removes it). Tests only.
void setFileFaultHook(IFileFaultHook* hook);
IFileFaultHook* fileFaultHook();

} // namespace zazudi::platform
