// The registry emulation's file, read by the settings store of the current user.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Registry.h"

using namespace zazudi;
using platform::RegistryStore;
using platform::RegistryValue;

namespace {

constexpr const char* kKey = "Software\\Tobris\\Quenalt Zazudi 3\\DB\\Config";

// The file names every key by its whole path, as a .reg file does, so one deep key saves as a file
// that grows with the square of its depth: 4 KB of one-letter names saves as 3 MB, which takes
// seconds under the sanitizers and reads as a hang. The product's own file holds a few short keys,
// and every line the reader knows fits well inside this.
constexpr std::size_t kMaxFileBytes = 1024;

// Reads every key and value below the key, as the settings dialogs do.
void walk(RegistryStore& store, const std::string& key) {
    for (const std::string& name : store.valueNames(key)) {
        fuzz::check(store.value(key, name).has_value(), "a listed value cannot be read");
    }
    for (const std::string& child : store.subKeyNames(key)) walk(store, key + "\\" + child);
}

} // namespace

// libFuzzer reads its flags after this: a length limit of the target's own keeps the mutations to
// inputs it runs, and a -max_len given on the command line, read later, still wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::string maxLen = "-max_len=" + std::to_string(kMaxFileBytes);
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, maxLen.data());
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxFileBytes) return 0;
    fuzz::Scratch& scratch = fuzz::Scratch::get();
    scratch.reset();
    const std::filesystem::path file = scratch.root() / "product" / "config" / "Tobris" / "registry";
    const std::filesystem::path keptAs = file.string() + ".bad";
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(file, bytes);

    RegistryStore store(file);
    walk(store, "Software");
    if (!std::filesystem::exists(file)) {
        // Read as damaged: the settings start over, and the file must be kept whole.
        fuzz::check(!store.keyExists("Software"), "a damaged registry file left settings behind");
        fuzz::check(fuzz::readFile(keptAs) == bytes, "the damaged registry file was not kept whole");
        return 0;
    }

    // A change saves the whole tree. What the store wrote must read back as it was: the same change
    // made through a second store writes the same file again, and nothing reads as damaged.
    const RegistryValue value = RegistryValue::string("1");
    store.setValue(kKey, "filter/noise", value);
    const std::string saved = fuzz::readFile(file);
    RegistryStore reread(file);
    const auto readBack = reread.value(kKey, "filter/noise");
    fuzz::check(readBack && readBack->data == value.data, "a saved value does not read back");
    reread.setValue(kKey, "filter/noise", value);
    fuzz::check(!std::filesystem::exists(keptAs), "a registry file the store wrote reads as damaged");
    fuzz::check(fuzz::readFile(file) == saved, "the saved registry does not read back as it was");
    return 0;
}
