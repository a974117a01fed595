#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace zazudi::log {

// The predefined roots of the registry; the log's configuration lives under the current user's.
enum class RootKey { CurrentUser };

// One registry key, opened or created for one short sequence of reads and writes. No operation
// fails: a missing, unreadable or oversized value gives the caller's default, and writes through a
// key that could not be obtained are dropped.
class RegManager {
public:
    RegManager(RootKey rootKey, std::string subKey);

    // Opens the existing key for reading and writing; false when it does not exist.
    bool open();
    // Creates the key (and missing keys above it) for writing only: reads through it give their
    // defaults. Returns 0 on success, otherwise a non-zero error code.
    int create();
    void close();

    // Stores the values below their keys, created when missing, in one save of the settings file;
    // a failure is dropped, as for every write here.
    static void writeValues(RootKey rootKey, const std::vector<platform::RegistryEntry>& entries);

    void writeString(std::string_view name, std::string_view value);
    void writeInteger(std::string_view name, std::int32_t value);
    // The stored text up to its first zero byte; the default when the value is missing, the key was
    // obtained for writing only, or the data are longer than maxSize bytes.
    std::string readString(std::string_view name, int maxSize, std::string_view fallback);
    // The first four stored bytes as a little-endian number (missing bytes zero); the default when
    // the value is missing, unreadable or longer than four bytes.
    std::int32_t readInteger(std::string_view name, std::int32_t fallback);

private:
    platform::RegistryStore& store() const;

    RootKey rootKey_;
    std::string subKey_;
    std::optional<platform::RegistryKey> key_;
};

} // namespace zazudi::log
