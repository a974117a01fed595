// A message catalogue (".mo") as the translator finds it beside the program.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/MoCatalog.h"
#include "platform/Translator.h"

using namespace zazudi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch& scratch = fuzz::Scratch::get();
    scratch.reset();
    const std::filesystem::path locale = scratch.root() / "product" / "locale";
    const std::filesystem::path file = locale / "en" / "LC_MESSAGES" / "default.mo";
    fuzz::writeFile(file, fuzz::bytesOf(data, size));

    // The translator never fails: a damaged catalogue leaves the Spanish text.
    platform::Translator translator;
    translator.setLocaleFolder(locale);
    translator.setLanguage("en");
    const std::string text = translator.translate("default", "Canal 1");
    fuzz::check(!text.empty(), "a translation is empty");

    fuzz::refused([&] {
        const platform::MoCatalog catalogue = platform::MoCatalog::load(file);
        fuzz::check(catalogue.size() <= size / 8, "more messages than the catalogue's table can hold");
    });
    return 0;
}
