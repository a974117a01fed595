#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "platform/UserMessages.h"
#include "signal/TSource.h"
#include "database/TRawFileZazudiDatabase.h"
#include "study/TZazudiStudy.h"
#include "workflow/IAnalysisProgressPanel.h"

// A study database of its own below an isolated root (with the basic type labels it needs), and studies in it whose recordings the tests
// write sample by sample.
namespace zazudi::test {

// The sample of a channel at a frame.
using SampleAt = std::function<signed char(int channel, int frame)>;

// A progress panel that shows nothing.
class SilentPanel : public workflow::IAnalysisProgressPanel {
public:
    void setRange(int, int) override {}
    void setPosition(int) override {}
    int getMaximum() const override { return 0; }
    void showPanel() override {}
    void hidePanel() override {}
};

class WorkflowDatabase {
public:
    using DatabaseFactory = std::function<std::unique_ptr<database::TRawFileZazudiDatabase>()>;

    WorkflowDatabase();
    // The database made by the factory once the folders are isolated (a test's subclass).
    explicit WorkflowDatabase(const DatabaseFactory& make);
    ~WorkflowDatabase();
    WorkflowDatabase(const WorkflowDatabase&) = delete;
    WorkflowDatabase& operator=(const WorkflowDatabase&) = delete;

    database::TRawFileZazudiDatabase& database() noexcept { return *database_; }
    const std::filesystem::path& dataFolder() const noexcept { return database_->dataFolder(); }

    // A new study of three channels whose recording holds the frames, with the recorder version in
    // its device data (none for an empty text).
    study::TZazudiStudy& createStudy(int samplingRateHz, int frames, const SampleAt& sample,
                                     const std::string& version = {});

    // The records the study index lists, in its order, and the number of patients listed.
    std::vector<database::StudyData> studies();
    int patientCount();

private:
    BasicLabels labels_;
    IsolatedFolders folders_;
    std::shared_ptr<platform::IUserMessages> previousMessages_;
    std::unique_ptr<database::TRawFileZazudiDatabase> database_;
};

// A source over bytes in memory that ends like a file (a short read), can fail at a chosen read,
// and notes every request.
class MemorySource : public signal::TSource {
public:
    explicit MemorySource(std::vector<signed char> bytes) : bytes_(std::move(bytes)) {}

    void rewind() override;
    bool hasData() const override { return !atEnd_; }
    int getProgress() const override;
    int read(void* buffer, int n) override;
    void close() override { closed = true; }
    int getChannelCount() const override { return 3; }
    int getSamplingRate() const override { return 250; }
    int getBytesPerSample() const override { return 1; }
    int getResolution() const override { return 8; }
    double getMinValue() const override { return -4.0; }
    double getMaxValue() const override { return 4.0; }

    std::vector<int> requests;
    std::vector<bool> zeroFilled;
    int failingRead = 0;   // this read (from 1) reports an error
    int throwingRead = 0;  // this read throws
    bool closed = false;

private:
    std::vector<signed char> bytes_;
    std::size_t position_ = 0;
    bool atEnd_ = false;
};

// Appends frames to a signal in one interleaved write.
void appendFrames(signal::TSignal& signal, int firstFrame, int frames, const SampleAt& sample);

// The data folder in which zazudi-process made study 1 from the shared record ("101"), made once
// for the program in a temporary folder (the test program depends on zazudi-process). A test that
// uses it begins with ZAZUDI_SKIP_WITHOUT_SHARED_RECORDS().
const std::filesystem::path& processedRecordFolder(const std::string& record);
// Copies that study's files and the indexes into the data folder, made owner-only when missing.
void copyProcessedRecord(const std::string& record, const std::filesystem::path& dataFolder);

// The interleaved frames of a recording file (everything behind its 4096-byte header).
std::vector<signed char> recordingFrames(const std::filesystem::path& ecgFile);

} // namespace zazudi::test
