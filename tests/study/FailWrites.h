#pragma once

#include <cerrno>

#include "platform/FileFaults.h"

namespace zazudi::test {

// Makes every file write of the process fail with ENOSPC (a full disk) for its scope.
class FailWrites : public platform::IFileFaultHook {
public:
    FailWrites() { platform::setFileFaultHook(this); }
    ~FailWrites() override { platform::setFileFaultHook(nullptr); }
    FailWrites(const FailWrites&) = delete;
    FailWrites& operator=(const FailWrites&) = delete;
    int beforeOperation(platform::FileOperation operation) override {
        return operation == platform::FileOperation::Write ? ENOSPC : 0;
    }
};

} // namespace zazudi::test
