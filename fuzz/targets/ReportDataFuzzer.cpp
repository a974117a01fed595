// Report data in its XML file: a study's ".report" (ZAZUDI_FUZZ_OWN_FILE) or, for a study without
// one, the database's "DefaultReportOptions" read in its place.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzSupport.h"
#include "study/TXmlFileZazudiReportData.h"

using namespace zazudi;
using study::TXmlFileZazudiReportData;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch& scratch = fuzz::Scratch::get();
    scratch.reset();
    const std::filesystem::path own = scratch.dataFolder() / "00000001.report";
    const std::filesystem::path defaults = TXmlFileZazudiReportData::defaultOptionsFile();
    const std::filesystem::path fuzzed = ZAZUDI_FUZZ_OWN_FILE ? own : defaults;
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(fuzzed, bytes);

    std::optional<TXmlFileZazudiReportData> report;
    if (fuzz::refused([&] { report.emplace(own, false); })) {
        fuzz::check(fuzz::readFile(fuzzed) == bytes, "a report file that could not be read was changed");
        return 0;
    }
    report->getOption("printFullDisclosure");
    report->hasUserData("PATIENT_NAME");
    report->save();
    // The store writes its own file only, never the default options it read in its place.
    if (!ZAZUDI_FUZZ_OWN_FILE) {
        fuzz::check(fuzz::readFile(defaults) == bytes, "a study's report overwrote the default report options");
    }
    const std::string saved = fuzz::readFile(own);
    TXmlFileZazudiReportData reread(own, false);
    reread.save();
    fuzz::check(fuzz::readFile(own) == saved, "the saved report data do not read back as they were");
    return 0;
}
