#pragma once

#include <functional>
#include <string>

#include "platform/ZazudiError.h"

namespace zazudi::test {

// The text of the ZazudiError that the action throws, or "no error".
inline std::string errorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::ZazudiError& error) {
        return error.what();
    }
    return "no error";
}

} // namespace zazudi::test
