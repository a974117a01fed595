// A study's ".results" file: the physician's overrides of the computed results.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzSupport.h"
#include "study/TXmlFileZazudiEditedResults.h"

using namespace zazudi;
using study::TXmlFileZazudiEditedResults;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch& scratch = fuzz::Scratch::get();
    scratch.reset();
    const std::filesystem::path file = scratch.dataFolder() / "00000001.results";
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(file, bytes);

    std::optional<TXmlFileZazudiEditedResults> results;
    // Only this first load may be refused, and a refusal must leave the file byte for byte as the
    // input gave it.
    if (fuzz::refused([&] { results.emplace(file, false); })) {
        fuzz::check(fuzz::readFile(file) == bytes, "a results file that could not be read was changed");
        return 0;
    }
    // The answers are ignored, since any input may lack these values; the lookups only have to
    // cope with what was loaded.
    results->hasValue("HEART_RATE/AVG_BPM");
    results->hasChannelGroupValue("ST/ST_LEVEL", 0, 0);
    results->save();
    const std::string saved = fuzz::readFile(file);
    // Loaded outside refused, so an error over the file just saved ends the run. Saving it
    // unedited must give the same bytes.
    TXmlFileZazudiEditedResults reread(file, false);
    reread.save();
    fuzz::check(fuzz::readFile(file) == saved, "the saved results do not read back as they were");
    return 0;
}
