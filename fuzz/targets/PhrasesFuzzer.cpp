// The phrase library "SENTENCES.ES" of the data folder, loaded as a study window's conclusion view
// does, saved as its close does, and loaded again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "database/PhraseLibrary.h"

using namespace zazudi;
using database::PhraseLibrary;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch& scratch = fuzz::Scratch::get();
    scratch.reset();
    const std::filesystem::path folder = scratch.dataFolder();
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(folder / "SENTENCES.ES", bytes);

    PhraseLibrary library(folder, "ES");
    library.load();
    if (std::filesystem::exists(folder / "SENTENCES.ES.bad")) {
        // Unreadable: kept aside whole, and without a backup the library starts empty.
        fuzz::checkKeptAside(folder, "SENTENCES.ES", bytes);
        fuzz::check(library.groups().empty(), "an unreadable library left phrases behind");
    } else {
        fuzz::check(fuzz::readFile(folder / "SENTENCESBACKUP.ES") == bytes, "a library read whole was not backed up");
    }
    // What the save writes reads back as the same tree, and the second copy holds the same bytes.
    const std::string tree = library.serialized();
    library.save();
    const std::string saved = fuzz::readFile(folder / "SENTENCES.ES");
    fuzz::check(saved == tree, "the save wrote another tree than it holds");
    fuzz::check(fuzz::readFile(folder / "SENTENCES2.ES") == saved, "the second copy differs from the library");
    PhraseLibrary reread(folder, "ES");
    reread.load();
    fuzz::check(!std::filesystem::exists(folder / "SENTENCES.ES.bad2"), "a saved library reads as damaged");
    fuzz::check(reread.serialized() == saved, "the saved library does not read back as it was");
    return 0;
}
