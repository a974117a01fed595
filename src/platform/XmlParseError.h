#pragma once

#include <string>

#include "platform/ZazudiError.h"

namespace zazudi::platform {

// Text that is not well-formed XML. Callers that treat an unreadable index differently from a
// missing or unwritable file catch this type before ZazudiError.
class XmlParseError : public ZazudiError {
public:
    explicit XmlParseError(std::string detail) : ZazudiError("error parsing file", std::move(detail)) {}
};

} // namespace zazudi::platform
