#pragma once

#include <stdexcept>
#include <string>

namespace zazudi::platform {

// The one exception type of the model, engine and file layers. what() is the exact text that
// callers compare ("error opening file", "wrong file version", ...); detail() carries what a log
// line wants besides (a path, the system's reason) and is never compared.
class ZazudiError : public std::runtime_error {
public:
    explicit ZazudiError(const std::string& text, std::string detail = {})
        : std::runtime_error(text), detail_(std::move(detail)) {}

    const std::string& detail() const noexcept { return detail_; }

private:
    std::string detail_;
};

} // namespace zazudi::platform
