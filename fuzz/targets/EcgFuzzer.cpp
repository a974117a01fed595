// A recording file (".ecg"): the XML header in its first 4096 bytes and the samples behind it, opened
// by the database as pre-processing opens its recordings, read into the patient index as its rebuild
// does, and read whole as a recording source.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "database/EcgHeader.h"
#include "database/StudyFiles.h"
#include "database/TRawFileZazudiDatabase.h"
#include "signal/TRawFileSource.h"
#include "signal/TSignal.h"

using namespace zazudi;

namespace {

// The folders are emptied once, before the database is made, and must not be reset afterwards,
// because the database stays in use over them. It is never deleted, so its destructor does not run
// at program end.
database::TRawFileZazudiDatabase& theDatabase() {
    // One database for the run, as in the application; only the recording file changes per input.
    static database::TRawFileZazudiDatabase* database = [] {
        fuzz::Scratch::get().reset();
        return new database::TRawFileZazudiDatabase;
    }();
    return *database;
}

// Needs a file of at least kEcgHeaderBytes: for a shorter one the subtraction wraps to a huge
// number and the frame check fails. So this also catches a too short file that was opened.
void readSamples(signal::TSignal& recording, std::size_t size) {
    const int channels = recording.getChannelCount();
    fuzz::check(channels >= 1 && channels <= signal::TSignal::kMaxChannels, "a recording has an impossible channel count");
    // The division drops an incomplete last frame: 10 bytes behind the header with 3 channels give
    // 3 frames, and the last byte is ignored.
    const std::size_t frames = (size - database::kEcgHeaderBytes) / static_cast<std::size_t>(channels);
    fuzz::check(static_cast<std::size_t>(recording.getSampleCount()) == frames, "the sample count does not follow the file size");
    std::vector<double> samples(static_cast<std::size_t>(recording.getBlockSize()));
    for (int channel = 0; channel < channels; ++channel) {
        for (int block = 0; block < recording.getBlockCount(); ++block) {
            // Every call asks for a whole block, the last one included, so the buffer is one block
            // long and is used again for each channel.
            recording.getSamples(channel, block * recording.getBlockSize(), recording.getBlockSize(), samples.data());
        }
    }
}

// The source gets fixed arguments instead of values from the header, so it can read the file even
// when the database refused to open it.
void readAsSource(const std::filesystem::path& file, std::size_t size) {
    signal::TRawFileSource source(file, 3, 250, static_cast<int>(database::kEcgHeaderBytes));
    std::vector<char> buffer(8192);
    std::size_t total = 0;
    source.rewind();
    while (source.hasData()) {
        const int got = source.read(buffer.data(), static_cast<int>(buffer.size()));
        fuzz::check(got >= 0, "a recording file could not be read");
        total += static_cast<std::size_t>(got);
    }
    // Here the file may be shorter than its header, and then nothing must be read. Unlike the
    // frame count in readSamples, the total includes the bytes of an incomplete last frame.
    fuzz::check(total == (size > database::kEcgHeaderBytes ? size - database::kEcgHeaderBytes : 0),
                "the source did not read the samples whole");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    database::TRawFileZazudiDatabase& database = theDatabase();
    const std::filesystem::path file = database::studyFilePath(database.dataFolder(), 1, ".ecg");
    fuzz::writeFile(file, fuzz::bytesOf(data, size));

    database::StudyData study;
    database::PatientData patient;
    // The header is read on its own first to cross-check the opening. The rule holds one way only:
    // an unreadable header must lead to a refusal, but a readable one may still be refused.
    const bool headerRead = database::readEcgHeader(file, study, patient);
    std::unique_ptr<signal::TSignal> recording;
    const bool refused = fuzz::refused([&] { recording = database.openEcgFile(1); });
    fuzz::check(headerRead || refused, "a recording whose header cannot be read was opened");
    if (!refused) {
        readSamples(*recording, size);
        // Hands the recording back to the database before the next input overwrites the same file.
        database.releaseSignal(recording);
    }

    // Runs whether or not the recording opened, and outside refused: a recording with a damaged
    // header must not make the rebuild of the index fail.
    database.rebuildPatientIndex();
    database::PatientData listed;
    for (bool more = database.firstPatient(listed); more; more = database.nextPatient(listed)) {
        fuzz::check(listed.id >= 0, "the rebuilt patient index holds a negative number");
    }
    readAsSource(file, size);
    return 0;
}
