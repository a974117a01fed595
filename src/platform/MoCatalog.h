#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zazudi::platform {

// One compiled GNU message catalogue (.mo), read whole. Message ids are the Spanish source texts.
class MoCatalog {
public:
    MoCatalog() = default;
    // Parses a catalogue; throws a ZazudiError ("wrong file version") when the bytes are not a
    // well-formed catalogue, with every offset checked against the size.
    static MoCatalog parse(std::string_view bytes);
    static MoCatalog load(const std::filesystem::path& file);

    // The translation, or null when the catalogue has none (or an empty one).
    const std::string* find(std::string_view msgid) const;
    std::size_t size() const noexcept { return messages_.size(); }

private:
    std::unordered_map<std::string, std::string> messages_;
};

} // namespace zazudi::platform
