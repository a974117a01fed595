// The registry emulation's file, read by the settings store of the current user.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Registry.h"

using namespace zazudi;
using platform::RegistryStore;
using platform::RegistryValue;

namespace {

constexpr const char* kKey = "Software\\Tobris\\Quenalt Zazudi 3\\DB\\Config";

// Inputs of up to 64 KB reach every bound the reader has but the value size (a key path's length
// and depth, the number of keys), and each still runs in milliseconds: the file grows with the paths
// and values it holds. The product's own file holds a few short keys.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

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
    if (fuzz::refused([&] { walk(store, "Software"); })) {
        // Refused, damaged or beyond a bound: the settings start over, and the file must be kept whole.
        fuzz::check(!std::filesystem::exists(file), "a refused registry file was left in place");
        fuzz::check(!store.keyExists("Software"), "a refused registry file left settings behind");
        fuzz::check(fuzz::readFile(keptAs) == bytes, "the refused registry file was not kept whole");
        return 0;
    }
    fuzz::check(std::filesystem::exists(file), "a registry file read without an error was moved");

    // A change saves the whole tree. What the store wrote must read back as it was: the same change
    // made through a second store writes the same file again, and nothing reads as refused. A change
    // the bounds do not allow leaves the file as it was.
    const RegistryValue value = RegistryValue::string("1");
    if (fuzz::refused([&] { store.setValue(kKey, "filter/noise", value); })) {
        fuzz::check(fuzz::readFile(file) == bytes, "a refused change altered the registry file");
        RegistryStore reread(file);
        const auto dataOf = [](const std::optional<RegistryValue>& found) { return found ? found->data : "(none)"; };
        fuzz::check(dataOf(store.value(kKey, "filter/noise")) == dataOf(reread.value(kKey, "filter/noise")),
                    "a refused change lives on in the store");
        return 0;
    }
    const std::string saved = fuzz::readFile(file);
    RegistryStore reread(file);
    const auto readBack = reread.value(kKey, "filter/noise");
    fuzz::check(readBack && readBack->data == value.data, "a saved value does not read back");
    reread.setValue(kKey, "filter/noise", value);
    fuzz::check(!std::filesystem::exists(keptAs), "a registry file the store wrote reads as damaged");
    fuzz::check(fuzz::readFile(file) == saved, "the saved registry does not read back as it was");
    return 0;
}
