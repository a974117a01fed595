/*
 * Writes small files of header bytes followed by a counting pattern and reads them back through
 * TRawFileSource. The source is built with a file, a channel count, a sampling rate and the offset
 * where data begins; rewind comes before the first read, and hasData then drives the loop. The
 * cases cover reads that split frames, the moment the end is noticed, files with no data, a
 * missing file and a failing device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/FileIO.h"
#include "platform/ZazudiError.h"
#include "signal/TRawFileSource.h"

using namespace zazudi;
using signal::TRawFileSource;

namespace {

class TRawFileSourceTest : public ::testing::Test {
protected:
    // A file of offset header bytes 'h' and then dataBytes bytes counting up from 0.
    TRawFileSource sourceOf(int offset, int dataBytes) {
        // The header byte 'h' is 104, so a read that began inside the header would not match the
        // pattern, which starts at 0.
        std::string content(static_cast<std::size_t>(offset), 'h');
        for (int i = 0; i < dataBytes; ++i) content += static_cast<char>(i % 251);
        platform::replaceFileAtomically(file_, content);
        return TRawFileSource(file_, 3, 250, offset);
    }

    test::TempFolder folder_;
    std::filesystem::path file_ = folder_ / "import.ecg";
};

} // namespace

TEST_F(TRawFileSourceTest, ReadsTheDataInPiecesThatSplitFrames) {
    TRawFileSource source = sourceOf(4096, 20000);
    EXPECT_EQ(source.getChannelCount(), 3);
    EXPECT_EQ(source.getSamplingRate(), 250);
    EXPECT_EQ(source.getBytesPerSample(), 1);
    EXPECT_EQ(source.getResolution(), 8);
    EXPECT_EQ(source.getMinValue(), -4.0);
    EXPECT_EQ(source.getMaxValue(), 4.0);
    EXPECT_EQ(source.getProperty("device_type"), "");
    source.rewind();
    // Unsigned, because the pattern goes up to 250 and values above 127 would compare as negative
    // in a signed char.
    std::vector<unsigned char> all;
    // 8192 bytes hold 2730 frames of three one-byte channels and two bytes more, so each full read
    // ends inside a frame.
    std::vector<unsigned char> buffer(8192);
    while (source.hasData()) {
        const int got = source.read(buffer.data(), 8192);
        ASSERT_GE(got, 0);
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
    }
    ASSERT_EQ(all.size(), 20000u);
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(all[i], i % 251) << i;
    EXPECT_EQ(source.getProgress(), 100);
    source.close();
    // Rewinding after close makes the source readable again, from the first data byte and not from
    // the header.
    source.rewind();
    EXPECT_TRUE(source.hasData());
    EXPECT_EQ(source.read(buffer.data(), 2), 2);
    EXPECT_EQ(buffer[1], 1);
}

TEST_F(TRawFileSourceTest, EndIsSeenOnlyByTheReadThatRunsIntoIt) {
    TRawFileSource source = sourceOf(100, 1000);
    source.rewind();
    std::vector<char> buffer(1000);
    EXPECT_EQ(source.read(buffer.data(), 999), 999);
    // 999 of 1000 bytes is 99.9 percent, and progress is cut down, not rounded up.
    EXPECT_EQ(source.getProgress(), 99);
    EXPECT_EQ(source.read(buffer.data(), 1), 1);
    EXPECT_TRUE(source.hasData());
    EXPECT_EQ(source.getProgress(), 100);
    EXPECT_EQ(source.read(buffer.data(), 1000), 0);
    EXPECT_FALSE(source.hasData());
}

TEST_F(TRawFileSourceTest, EmptyOrMissingDataEndsAtTheFirstRead) {
    // 4096 is a header with nothing after it; 1000 is a file that stops before the offset is
    // reached.
    for (int length : {4096, 1000}) {
        std::string content(static_cast<std::size_t>(length), 'h');
        platform::replaceFileAtomically(file_, content);
        TRawFileSource source(file_, 3, 250, 4096);
        source.rewind();
        EXPECT_EQ(source.getProgress(), 0);
        char buffer[16];
        EXPECT_EQ(source.read(buffer, 16), 0) << length;
        EXPECT_FALSE(source.hasData());
        EXPECT_EQ(source.getProgress(), 100);
    }
}

TEST_F(TRawFileSourceTest, MissingFileIsRefused) {
    try {
        TRawFileSource source(folder_ / "missing.ecg", 3, 250, 4096);
        FAIL() << "opened a missing file";
    } catch (const platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "No se pudo abrir el archivo");
    }
}

TEST_F(TRawFileSourceTest, ReadErrorEndsTheReadingWithAnError) {
    // Reading the first page of the process's own memory fails with EIO, as a bad sector or a
    // card pulled out does: the reading must end with an error, not look like data or an end.
    TRawFileSource source("/proc/self/mem", 3, 250, 0);
    source.rewind();
    char buffer[64];
    EXPECT_EQ(source.read(buffer, 64), -1);
    EXPECT_EQ(source.read(buffer, 64), -1);
    // An error does not clear hasData, so a loop that tests hasData alone would never leave; it
    // must also stop on a negative count.
    EXPECT_TRUE(source.hasData());
}
