/*
 * Checks a signal kept in a file: a header area of a size the caller gives, followed by frames
 * that hold one signed byte for each channel. Tests write through TRawFileSignal and compare the
 * result with the file's raw bytes, with a second signal opened on the same file, or with the
 * pattern the samples came from. Samples are read in blocks of 4096 per channel, so the sample
 * count may run ahead of what can be read. The fixture gives each test its own folder, and a fault
 * hook makes writes fail on demand.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <vector>

#include "MemorySignal.h"
#include "ErrorText.h"
#include "TestSupport.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/ZazudiError.h"
#include "signal/SignalErrors.h"
#include "signal/TRawFileSignal.h"

using namespace zazudi;
using test::errorText;
using RawSignal = signal::TRawFileSignal<signed char>;
using test::patternSample;

namespace {

// Equal to the samples in a block only by coincidence; the header is counted in bytes, whatever
// the channel count.
constexpr int kHeader = 4096;

// The frames of the pattern signal, channel 0 first.
std::vector<signed char> patternFrames(int channels, int frames) {
    // Frame i starts at index i * channels, so with three channels sample 2730 of channel 2 is at
    // 8192.
    std::vector<signed char> bytes;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) bytes.push_back(patternSample(c, i));
    }
    return bytes;
}

std::string fileBytes(const std::filesystem::path& path) { return platform::readWholeFile(path); }

class FailingWrites : public platform::IFileFaultHook {
public:
    // A nonzero result is the error code the operation fails with, and 0 lets it go ahead, so
    // reads and truncations still work while the hook is set.
    int beforeOperation(platform::FileOperation operation) override {
        return operation == platform::FileOperation::Write ? ENOSPC : 0;
    }
};

class CountingObserver : public signal::TSignalObserver {
public:
    void signalChanged() override { ++calls; }
    int calls = 0;
};

class TRawFileSignalTest : public ::testing::Test {
protected:
    test::TempFolder folder_;
    // Built from the folder, so it has to be declared after it.
    std::filesystem::path file_ = folder_ / "study.ecg";
};

} // namespace

TEST_F(TRawFileSignalTest, NewFileIsAZeroedHeaderArea) {
    RawSignal signal(file_, 3, 250, kHeader, RawSignal::kCreate);
    EXPECT_EQ(fileBytes(file_), std::string(kHeader, '\0'));
    EXPECT_EQ(signal.getSampleCount(), 0);
    EXPECT_EQ(signal.getBlockCount(), 0);
    EXPECT_EQ(signal.getResolution(), 8);
    EXPECT_EQ(signal.getSampleWidth(), 8);
    EXPECT_EQ(signal.getChannel(2)->getMinimum(), -1.0);
    EXPECT_EQ(signal.getChannel(2)->getMaximum(), 1.0);
    EXPECT_FALSE(signal.getPacemaker());
    EXPECT_EQ(signal.getPacemakerMark(), signal::TSignal::kNoPacemakerMark);
}

TEST_F(TRawFileSignalTest, AppendedPiecesCompleteSplitFrames) {
    RawSignal signal(file_, 3, 250, kHeader, RawSignal::kCreate);
    CountingObserver observer;
    signal.addObserver(&observer);
    const std::vector<signed char> frames = patternFrames(3, 5461);
    std::vector<signed char> bytes(frames.begin(), frames.end());
    // 5461 frames of three channels are 16383 bytes; the added zero is the first byte of a frame
    // that stays incomplete. It is stored in the file but not counted as a sample.
    bytes.resize(16384, 0);
    signal.appendInterleaved(bytes.data(), 8192);
    // 8192 bytes hold 2730 whole frames and two bytes of the next, whose third byte arrives with
    // the second piece.
    EXPECT_EQ(signal.getSampleCount(), 2730);
    signal.appendInterleaved(bytes.data() + 8192, 8192);
    EXPECT_EQ(signal.getSampleCount(), 5461);
    EXPECT_EQ(signal.getBlockCount(), 1);
    EXPECT_EQ(observer.calls, 2);
    // The frame cut at byte 8192 reads whole.
    EXPECT_EQ(signal.getSample(2, 2730), patternSample(2, 2730));
    EXPECT_EQ(fileBytes(file_).size(), static_cast<std::size_t>(kHeader + 16384));
}

// Every channel count a recording may have: the channels are put into frames as they are written,
// and each is picked out of the frames again, to the last sample of a block.
TEST_F(TRawFileSignalTest, ReopenedFileReadsItsWholeBlocks) {
    for (int channels = 1; channels <= 4; ++channels) {
        const std::filesystem::path file = folder_ / ("study" + std::to_string(channels) + ".ecg");
        {
            // The inner scope closes the writing signal before its file is read and opened again.
            RawSignal signal(file, channels, 250, kHeader, RawSignal::kCreate);
            std::vector<std::vector<signed char>> samples(static_cast<std::size_t>(channels));
            std::vector<const signed char*> arrays;
            for (int c = 0; c < channels; ++c) {
                for (int i = 0; i < 10000; ++i) samples[static_cast<std::size_t>(c)].push_back(patternSample(c, i));
                arrays.push_back(samples[static_cast<std::size_t>(c)].data());
            }
            signal.appendChannels(arrays.data(), 10000);
        }
        const std::vector<signed char> frames = patternFrames(channels, 10000);
        EXPECT_EQ(fileBytes(file).substr(kHeader), std::string(frames.begin(), frames.end())) << channels << " channels";
        // Opened at 200 although written at 250: the rate is what the caller passes, not something
        // the file remembers.
        RawSignal signal(file, channels, 200, kHeader, RawSignal::kOpenExisting);
        EXPECT_EQ(signal.getSampleCount(), 10000);
        EXPECT_EQ(signal.getBlockCount(), 2);
        EXPECT_EQ(signal.getSamplingRate(), 200);
        std::vector<double> out(10000);
        for (int c = 0; c < channels; ++c) {
            signal.getSamples(c, 0, 10000, out.data());
            for (int i = 0; i < 10000; ++i) {
                // Of the 10000 samples, 8192 fill two blocks. The 1808 in the unfinished third
                // block are counted but read as zeros.
                ASSERT_EQ(out[i], i < 8192 ? patternSample(c, i) : 0) << channels << " channels, " << c << "/" << i;
            }
        }
    }
}

// A second reader for another thread reads the samples as the first does and cannot change the
// file.
TEST_F(TRawFileSignalTest, ReaderLikeAnotherReadsAsItDoesAndWritesNothing) {
    RawSignal signal(file_, 3, 250, kHeader, RawSignal::kCreate);
    const std::vector<signed char> frames = patternFrames(3, 9000);
    signal.appendInterleaved(frames.data(), static_cast<int>(frames.size()));
    // None of these settings is written to the file, whose header area is still zero, so the
    // reader can get them only from the signal it is modelled on.
    signal.setResolution(12);
    signal.setPacemaker(true);
    signal.setPacemakerMark(signal::TSignal::kPacemakerMark);
    signal.getChannel(2)->setName("V1");
    signal.getChannel(2)->setRange(-2.5, 3.0);

    const auto reader = RawSignal::openReaderLike(file_, kHeader, signal);
    EXPECT_EQ(reader->getSampleCount(), 9000);
    EXPECT_EQ(reader->getResolution(), 12);
    EXPECT_TRUE(reader->getPacemaker());
    EXPECT_EQ(reader->getPacemakerMark(), signal::TSignal::kPacemakerMark);
    EXPECT_STREQ(reader->getChannel(2)->getName(), "V1");
    EXPECT_EQ(reader->getChannel(2)->getScale(), signal.getChannel(2)->getScale());
    // 8191 is the last sample of the second block, the last one readable out of 9000.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(reader->getSample(c, 8191), signal.getSample(c, 8191));

    const std::string before = fileBytes(file_);
    EXPECT_THROW(reader->appendInterleaved(frames.data(), 3), platform::ZazudiError);
    EXPECT_EQ(fileBytes(file_), before);
}

TEST_F(TRawFileSignalTest, AppendChannelsInterleavesFrames) {
    // A header of 16 bytes instead of 4096 shows that the samples start wherever the given header
    // size ends.
    RawSignal signal(file_, 2, 250, 16, RawSignal::kCreate);
    const signed char first[] = {1, 2, 3};
    const signed char second[] = {-1, -2, -3};
    const signed char* channels[] = {first, second};
    signal.appendChannels(channels, 3);
    const std::string bytes = fileBytes(file_);
    EXPECT_EQ(bytes.substr(16), std::string("\x01\xff\x02\xfe\x03\xfd", 6));
    EXPECT_EQ(signal.getSampleCount(), 3);
}

TEST_F(TRawFileSignalTest, HeaderAreaIsReadAndRewrittenWhole) {
    RawSignal signal(file_, 3, 250, kHeader, RawSignal::kCreate);
    const std::vector<signed char> frames = patternFrames(3, 10);
    signal.appendInterleaved(frames.data(), static_cast<int>(frames.size()));
    // Fills the area with x first, so that the shorter header written next has something to clear:
    // its 100 bytes must be followed by zeros, not by leftovers. The samples behind the header
    // must not move or change.
    signal.writeHeader(std::string(kHeader, 'x').data(), kHeader);
    const std::string text(100, 'h');
    signal.writeHeader(text.data(), 100);
    const std::string bytes = fileBytes(file_);
    EXPECT_EQ(bytes.substr(0, kHeader), text + std::string(kHeader - 100, '\0'));
    EXPECT_EQ(bytes.substr(kHeader), std::string(frames.begin(), frames.end()));
    std::vector<char> header(kHeader + 500, 'z');
    // The buffer is 500 bytes larger than the header area. The call returns the 4096 bytes it read
    // and leaves the rest of the buffer alone, or it would hand out samples as header text.
    EXPECT_EQ(signal.readHeader(header.data(), kHeader + 500), kHeader);
    EXPECT_EQ(header[kHeader], 'z');
    EXPECT_EQ(std::string(header.data(), 100), text);
}

TEST_F(TRawFileSignalTest, RefusedOpeningsLeaveFilesAlone) {
    platform::replaceFileAtomically(file_, std::string(kHeader + 30, 'k'));
    EXPECT_EQ(errorText([&] { RawSignal(file_, 3, 250, kHeader, 4); }), "invalid open mode");
    // kCreate would empty an existing file, so the channel count, 1 to 4, has to be checked before
    // the file is touched. The comparison below proves that the old contents survive.
    EXPECT_EQ(errorText([&] { RawSignal(file_, 5, 250, kHeader, RawSignal::kCreate); }), "invalid channel count");
    EXPECT_EQ(errorText([&] { RawSignal(file_, 0, 250, kHeader, RawSignal::kCreate); }), "invalid channel count");
    EXPECT_EQ(fileBytes(file_), std::string(kHeader + 30, 'k'));
    EXPECT_EQ(errorText([&] { RawSignal(folder_ / "missing.ecg", 3, 250, kHeader, RawSignal::kOpenExisting); }),
              "error opening file");
    EXPECT_EQ(errorText([&] { RawSignal(folder_ / "no" / "folder.ecg", 3, 250, kHeader, RawSignal::kCreate); }),
              "error creating file");
}

TEST_F(TRawFileSignalTest, FileShorterThanItsHeaderIsRefused) {
    platform::replaceFileAtomically(file_, std::string(100, '<'));
    EXPECT_EQ(errorText([&] { RawSignal(file_, 3, 250, kHeader, RawSignal::kOpenExisting); }), "error reading file");
}

TEST_F(TRawFileSignalTest, FailedAppendIsReportedAndLeavesTheRecordingAsItWas) {
    RawSignal signal(file_, 3, 250, kHeader, RawSignal::kCreate);
    const std::vector<signed char> frames = patternFrames(3, 4096);
    signal.appendInterleaved(frames.data(), static_cast<int>(frames.size()));
    CountingObserver observer;
    // Added after the first append, so that a count of 0 means the failed one notified nobody.
    signal.addObserver(&observer);
    FailingWrites fullDisk;
    platform::setFileFaultHook(&fullDisk);
    const std::string error = errorText([&] { signal.appendInterleaved(frames.data(), 8192); });
    // The hook is a plain pointer to a local object, so it is taken out right after the failing
    // call, also because the append at the end has to succeed.
    platform::setFileFaultHook(nullptr);
    EXPECT_EQ(error, "error writing file");
    EXPECT_EQ(signal.getSampleCount(), 4096);
    EXPECT_EQ(observer.calls, 0);
    EXPECT_EQ(fileBytes(file_).size(), static_cast<std::size_t>(kHeader + 3 * 4096));
    // One more frame of three bytes shows that the signal is still usable and goes on from the
    // 4096 frames it had.
    signal.appendInterleaved(frames.data(), 3);
    EXPECT_EQ(signal.getSampleCount(), 4097);
}

TEST_F(TRawFileSignalTest, RecordingBeyondTheBlockTableIsRefused) {
    // Sparse files: a full block table of one channel, and one more block.
    const auto sparse = [&](std::uint64_t blocks, std::uint64_t extra) {
        // Truncating on creation drops what an earlier call left. With one channel a block is 4096
        // bytes, and the enlarged file reads as zeros without the samples being written.
        platform::BinaryFile file(file_, platform::BinaryFile::Mode::CreateOrTruncate);
        file.truncate(kHeader + blocks * 4096 + extra);
    };
    sparse(signal::TSignal::kMaxBlocks + 1, 0);
    EXPECT_EQ(errorText([&] { RawSignal(file_, 1, 250, kHeader, RawSignal::kOpenExisting); }),
              signal::errors::kRecordingTooLong);
    // The 4095 extra samples are one short of a block, so the file still opens with a full table.
    // The single sample appended below would complete a block that has no place in it, and must be
    // refused without changing the count.
    sparse(signal::TSignal::kMaxBlocks, 4095);
    RawSignal signal(file_, 1, 250, kHeader, RawSignal::kOpenExisting);
    EXPECT_EQ(signal.getBlockCount(), signal::TSignal::kMaxBlocks);
    const signed char one = 1;
    EXPECT_EQ(errorText([&] { signal.appendInterleaved(&one, 1); }), signal::errors::kRecordingTooLong);
    EXPECT_EQ(signal.getSampleCount(), signal::TSignal::kMaxBlocks * 4096 + 4095);
    EXPECT_EQ(signal.getSample(0, signal::TSignal::kMaxBlocks * 4096 - 1), 0);
}
