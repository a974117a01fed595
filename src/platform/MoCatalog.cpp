/*
 * Turns the bytes of a compiled message catalogue into a hash map from source text to translation.
 * parse() settles the byte order from the first word, reads the header, then walks two parallel
 * tables of text descriptors, one for originals and one for translations. Every read goes through
 * two checked helpers, and the first bad one throws, so no half-filled catalogue is returned.
 */
#include "platform/MoCatalog.h"

#include "platform/FileIO.h"
#include "platform/LittleEndian.h"
#include "platform/ZazudiError.h"

namespace zazudi::platform {
namespace {

constexpr std::uint32_t kMagic = 0x950412DE;
constexpr std::uint32_t kSwappedMagic = 0xDE120495;

[[noreturn]] void badCatalogue(const char* why) { throw ZazudiError("wrong file version", why); }

} // namespace

MoCatalog MoCatalog::parse(std::string_view bytes) {
    // The header fields used here are five 32-bit words: magic, revision, count and the offsets of
    // the two tables.
    if (bytes.size() < 20) badCatalogue("catalogue header ends early");
    const std::uint32_t magic = getUInt32(bytes.data());
    if (magic != kMagic && magic != kSwappedMagic) badCatalogue("not a message catalogue");
    const bool swapped = magic == kSwappedMagic;
    // Offsets are 64-bit so that adding to a 32-bit value from the file cannot wrap past the
    // check.
    const auto word = [&](std::uint64_t offset) -> std::uint32_t {
        if (offset + 4 > bytes.size()) badCatalogue("catalogue offset outside the file");
        const std::uint32_t value = getUInt32(bytes.data() + offset);
        return swapped ? __builtin_bswap32(value) : value;
    };
    // A table entry is 8 bytes, length then offset: with the table at 28, index 3 has its length
    // at 52 and its offset at 56.
    const auto text = [&](std::uint64_t table, std::uint32_t index) -> std::string_view {
        const std::uint64_t entry = table + std::uint64_t{index} * 8;
        const std::uint32_t length = word(entry);
        const std::uint32_t offset = word(entry + 4);
        if (std::uint64_t{offset} + length > bytes.size()) badCatalogue("catalogue text outside the file");
        return bytes.substr(offset, length);
    };

    if (word(4) >> 16 > 1) badCatalogue("unknown catalogue revision");
    const std::uint32_t count = word(8);
    const std::uint32_t originals = word(12);
    const std::uint32_t translations = word(16);
    if (std::uint64_t{count} * 8 > bytes.size()) badCatalogue("catalogue count larger than the file");

    MoCatalog catalogue;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view id = text(originals, i);
        std::string_view translation = text(translations, i);
        // Plural entries hold "singular\0plural": the singular is the key and its first form the text.
        id = id.substr(0, id.find('\0'));
        translation = translation.substr(0, translation.find('\0'));
        // An empty id, which gettext uses for the catalogue's own header, is left out; of
        // duplicate ids the first is kept.
        if (!id.empty() && !translation.empty()) catalogue.messages_.emplace(id, translation);
    }
    return catalogue;
}

MoCatalog MoCatalog::load(const std::filesystem::path& file) { return parse(readWholeFile(file)); }

// The pointer refers into this catalogue, so it must not outlive it.
const std::string* MoCatalog::find(std::string_view msgid) const {
    const auto found = messages_.find(std::string(msgid));
    return found == messages_.end() ? nullptr : &found->second;
}

} // namespace zazudi::platform
