/*
 * Builds small studies, ready-processed recordings and scripted byte sources for the workflow
 * tests. WorkflowDatabase swaps in silent user messages, makes its database and fills studies
 * through appendFrames, which writes interleaved samples in one go. The processed-record functions
 * convert and process a shared record once per program run, then copy the resulting files into a
 * test's own folder. MemorySource plays a recording from memory and notes how its reader calls it.
 */
#include "WorkflowTestSupport.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include <gtest/gtest.h>

#include "database/StudyFiles.h"
#include "platform/FileIO.h"
#include "platform/UserMessages.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"

namespace zazudi::test {

WorkflowDatabase::WorkflowDatabase()
    : WorkflowDatabase([] { return std::make_unique<database::TRawFileZazudiDatabase>(); }) {}

// Members are built in the order the class declares them, so the labels, the isolated folders and
// the silent messages are in place before the factory runs.
WorkflowDatabase::WorkflowDatabase(const DatabaseFactory& make)
    : previousMessages_(platform::setUserMessages(std::make_shared<platform::SilentUserMessages>())),
      database_(make()) {}

WorkflowDatabase::~WorkflowDatabase() {
    // The database goes first, while the silent messages are still set and the isolated folders
    // still exist; the folders are destroyed after this body.
    database_.reset();
    platform::setUserMessages(previousMessages_);
}

study::TZazudiStudy& WorkflowDatabase::createStudy(int samplingRateHz, int frames, const SampleAt& sample,
                                                   const std::string& version) {
    database::PatientData patient;
    patient.surname = "Prueba";
    database_->addPatient(patient);
    database::StudyData record;
    record.studyDateTime = "20240311093000";
    record.recordingDateTime = "20240309180000";
    record.ECGSampleFormat = "signed char";
    // Must agree with the sample function: channels 0, 1 and 2 are asked for, one signed byte a
    // sample.
    record.ECGChannels = "3";
    record.ECGSamplingRate = std::to_string(samplingRateHz);
    record.ECGResolution = "8";
    record.ECGGainMin = "-4.00";
    record.ECGGainMax = "4.00";
    record.ECGChannelNames = "0=I;1=II;2=III";
    study::TZazudiStudy& study = *database_->createStudy(record);
    if (!version.empty()) study.deviceProperties["version"] = version;
    appendFrames(*study.signal, 0, frames, sample);
    return study;
}

const std::filesystem::path& processedRecordFolder(const std::string& record) {
    // Made once a record for the whole program: converting and processing half an hour takes
    // seconds, and the tests only ever copy it.
    static const TempFolder root;
    // References into a std::map survive later insertions, so a returned path stays valid when
    // another record is made.
    static std::map<std::string, std::filesystem::path> made;
    const auto found = made.find(record);
    if (found != made.end()) return found->second;
    const std::filesystem::path card = root / ("card" + record);
    convertRecordToCard(record, card);
    const std::filesystem::path data = root / ("data" + record);
    // A failed run is reported but does not stop here: the folder is remembered, and later calls
    // return it without another attempt.
    EXPECT_EQ(runProgram({(programFolder() / "zazudi-process").string(), card.string(), data.string()}), 0)
        << "zazudi-process failed for record " << record;
    return made.emplace(record, data).first->second;
}

void copyProcessedRecord(const std::string& record, const std::filesystem::path& dataFolder) {
    platform::createPrivateFolder(dataFolder);
    for (const auto& entry : std::filesystem::directory_iterator(processedRecordFolder(record))) {
        // Subfolders are skipped, and copy_file throws when the target file exists already.
        if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), dataFolder / entry.path().filename());
    }
}

std::vector<database::StudyData> WorkflowDatabase::studies() {
    std::vector<database::StudyData> listed;
    database::StudyData record;
    for (bool more = database_->firstStudy(record); more; more = database_->nextStudy(record)) listed.push_back(record);
    return listed;
}

int WorkflowDatabase::patientCount() {
    int n = 0;
    database::PatientData record;
    for (bool more = database_->firstPatient(record); more; more = database_->nextPatient(record)) ++n;
    return n;
}

void MemorySource::rewind() {
    position_ = 0;
    atEnd_ = false;
}

int MemorySource::getProgress() const {
    return bytes_.empty() ? 100 : static_cast<int>(position_ * 100 / bytes_.size());
}

int MemorySource::read(void* buffer, int n) {
    const auto* out = static_cast<const signed char*>(buffer);
    // Looks at the buffer before writing to it, to note whether the reader handed it over zeroed.
    zeroFilled.push_back(std::all_of(out, out + n, [](signed char b) { return b == 0; }));
    requests.push_back(n);
    // Reads count from 1 and go on counting across rewind(), so the default 0 matches no read. A
    // failing or throwing read leaves the position as it was.
    if (static_cast<int>(requests.size()) == failingRead) return -1;
    if (static_cast<int>(requests.size()) == throwingRead) throw platform::ZazudiError("tarjeta retirada");
    const std::size_t got = std::min(static_cast<std::size_t>(n), bytes_.size() - position_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), got, static_cast<signed char*>(buffer));
    position_ += got;
    // The end shows on a short read: 8 bytes read by fours give 4, 4, 0, and hasData() stays true
    // until that 0.
    if (got < static_cast<std::size_t>(n)) atEnd_ = true;
    return static_cast<int>(got);
}

void appendFrames(signal::TSignal& signal, int firstFrame, int frames, const SampleAt& sample) {
    const int channels = signal.getChannelCount();
    std::vector<signed char> bytes(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    for (int i = 0; i < frames; ++i) {
        // With 3 channels, channel 1 of the call's frame 2 lands at byte 7; the sample function
        // gets the frame number counted from firstFrame.
        for (int c = 0; c < channels; ++c) bytes[static_cast<std::size_t>(i * channels + c)] = sample(c, firstFrame + i);
    }
    signal.appendInterleaved(bytes.data(), static_cast<int>(bytes.size()));
}

std::vector<signed char> recordingFrames(const std::filesystem::path& ecgFile) {
    std::ifstream in(ecgFile, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that is missing, or no longer than its header, gives no frames.
    if (bytes.size() <= database::kEcgHeaderBytes) return {};
    return {bytes.begin() + static_cast<std::ptrdiff_t>(database::kEcgHeaderBytes), bytes.end()};
}

} // namespace zazudi::test
