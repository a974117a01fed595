/*
 * Checks how beat lists are kept in a raw file: the exact bytes of header and records, what
 * rounding does to stored numbers, and when added or changed beats reach the disk. A test builds
 * its file in a temporary folder over a two-channel signal, drives a list on it, then looks at the
 * result through the same list, through a second list opened on the same path, or as plain bytes.
 * The second view matters because added beats are gathered into batches and updates can be held
 * back, so a list may know more than its file. Disk failures and write counts come from a hook set
 * through setFileFaultHook, which has to be cleared while the hook object still lives.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "beats/FileMode.h"
#include "beats/TRawFileBeatList.h"
#include "beats/TRawFileBeatListV00.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/LittleEndian.h"
#include "platform/ZazudiError.h"

using namespace zazudi::beats;
using zazudi::platform::ByteWriter;
using zazudi::platform::readWholeFile;
using zazudi::test::errorOf;
using zazudi::test::writeFile;

namespace {

// Every write fails as on a full disk.
class FailWrites : public zazudi::platform::IFileFaultHook {
public:
    int beforeOperation(zazudi::platform::FileOperation operation) override {
        // The returned number is the errno the operation fails with, and 0 lets it go ahead, so a
        // list can still open and read its file while its writes fail.
        return operation == zazudi::platform::FileOperation::Write ? ENOSPC : 0;
    }
};

class TRawFileBeatListTest : public ::testing::Test {
protected:
    TRawFileBeatListTest() : signal_(zazudi::test::makeFlatSignal(folder_ / "s.ecg", 2, 4096)) {}

    std::filesystem::path path() const { return folder_ / "s.beats"; }

    // The beat as it comes back from the file.
    TBeat roundTrip(const TBeat& beat) {
        TRawFileBeatList list(signal_.get(), path(), CreateNew);
        list.addBeat(beat);
        TBeat read;
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot stand in a function that returns a TBeat.
        EXPECT_TRUE(list.getBeat(0, read));
        return read;
    }

    // Must stay declared before signal_: members are initialised in declaration order, and the
    // constructor builds the signal's path from this folder. Destruction runs the other way, so
    // the signal goes before the folder.
    zazudi::test::TempFolder folder_;
    std::unique_ptr<zazudi::test::Signal> signal_;
};

// Every value and measure with its set-flag.
void expectSameBeat(const TBeat& a, const TBeat& b, int id) {
    // Compared exactly, not within a tolerance, since the callers look for drift of any size. A
    // failing ASSERT leaves this helper but not the calling test, whose loop goes on to the next
    // beat.
    ASSERT_EQ(a.time, b.time) << "beat " << id;
    ASSERT_EQ(a.duration, b.duration) << "beat " << id;
    ASSERT_EQ(a.classId, b.classId) << "beat " << id;
    for (int i = 0; i < TBeat::valueCount; ++i) {
        ASSERT_EQ(a.hasValue(i), b.hasValue(i)) << "beat " << id << " value " << i;
        ASSERT_EQ(a.getValue(i), b.getValue(i)) << "beat " << id << " value " << i;
    }
    // The two channels are those of the fixture's signal; a signal with more would need this bound
    // raised.
    for (int c = 0; c < 2; ++c) {
        for (int m = 0; m < TBeat::measureCount; ++m) {
            ASSERT_EQ(a.hasMeasure(c, m), b.hasMeasure(c, m)) << "beat " << id << " measure " << c << "/" << m;
            ASSERT_EQ(a.getMeasure(c, m), b.getMeasure(c, m)) << "beat " << id << " measure " << c << "/" << m;
        }
    }
}

} // namespace

TEST_F(TRawFileBeatListTest, CreatedFileIsTheHeaderAlone) {
    const zazudi::test::GlobalLocale spanish("es_ES.UTF-8");  // the header's digits never follow the locale
    { TRawFileBeatList list(signal_.get(), path(), CreateNew); }
    const std::string bytes = readWholeFile(path());
    // The five characters of the mark and version plus 123 zero bytes make a header of 128 bytes,
    // the offset at which the first record starts.
    EXPECT_EQ(bytes, "VN-10" + std::string(123, '\0'));
    EXPECT_EQ(getBeatFileVersion(path()), 10);

    TRawFileBeatList reopened(signal_.get(), path(), OpenExisting);
    EXPECT_EQ(reopened.getCount(), 0);
    EXPECT_EQ(reopened.getVersion(), 10);
    // A record is 24 bytes for the beat and 52 for each channel, here 24 + 104 = 128. That it
    // equals the header's length is chance: with three channels it would be 180.
    EXPECT_EQ(reopened.getRecordSize(), 24u + 52u * 2);
    TBeat out;
    // An empty list has no last beat and says so by its return value, without throwing.
    EXPECT_FALSE(reopened.getLastBeat(out));
}

TEST_F(TRawFileBeatListTest, VersionTellsTheFormatsApart) {
    // A file too short to hold the mark and a number, even an empty one, counts as version 0 and
    // is no error.
    writeFile(path(), "");
    EXPECT_EQ(getBeatFileVersion(path()), 0);
    writeFile(path(), "VN");
    EXPECT_EQ(getBeatFileVersion(path()), 0);
    // The number may be padded with a space, so one-digit versions take the same two places as 10.
    writeFile(path(), "VN- 7");
    EXPECT_EQ(getBeatFileVersion(path()), 7);
    // Long enough for a header but without the mark: the version is 0 again, and TRawFileBeatList
    // refuses to open such a file.
    writeFile(path(), std::string(200, '\x01'));
    EXPECT_EQ(getBeatFileVersion(path()), 0);
    EXPECT_EQ(errorOf([&] { TRawFileBeatList(signal_.get(), path(), OpenExisting); }), "wrong file version");
    EXPECT_EQ(errorOf([&] { getBeatFileVersion(folder_ / "missing.beats"); }), "error opening file");
    EXPECT_EQ(errorOf([&] { TRawFileBeatList(signal_.get(), folder_ / "missing.beats", OpenExisting); }),
              "error opening file");
    // The file exists here, so the message can come from the mode alone.
    EXPECT_EQ(errorOf([&] { TRawFileBeatList(signal_.get(), path(), 3); }), "invalid open mode");
    // The parent folder "no" does not exist, and creating a list does not make it.
    EXPECT_EQ(errorOf([&] { TRawFileBeatList(signal_.get(), folder_ / "no" / "s.beats", CreateNew); }),
              "error creating file");
}

TEST_F(TRawFileBeatListTest, RecordLayoutFieldByField) {
    TBeat beat(0, signal_.get());
    beat.time = 12.5;
    beat.duration = 0.6;
    beat.classId = 3;
    beat.setValue(TBeat::RR, 0.8);
    beat.setValue(TBeat::AverageRR, 0.75);
    beat.setValue(TBeat::HeartRate, 80.0);
    beat.setValue(TBeat::PacemakerPulse, 3125.0);
    // In the order of the measure indexes. The first six are times in seconds; the polarities at
    // indexes 6 to 8 are 1, -1, 1, with the odd one in the middle so that a change in their stored
    // order shows.
    const double measures[] = {12.6, 12.55, 12.58, 12.6, 12.62, 12.9, 1, -1, 1, 250.5, 200.25, -7, -1, 0.09, 80, 0.16, 0.4};
    for (int m = 0; m < TBeat::measureCount; ++m) beat.setMeasure(1, m, measures[m]);
    { TRawFileBeatList list(signal_.get(), path(), CreateNew); list.addBeat(beat); }

    ByteWriter expected;
    // Times and intervals are stored as whole milliseconds, the beat's time in 32 bits and the
    // duration and intervals in 16: 12.5 s becomes 12500 and 0.6 s becomes 600.
    expected.int32(12500);
    expected.int16(600);
    expected.int16(800);
    expected.int16(750);
    // Padding: the time and three 16-bit fields end at byte 10, and these two bytes bring the
    // float that follows to byte 12.
    expected.zeros(2);
    expected.float32(80.0f);
    // The pacemaker pulse is stored as the number itself, not multiplied by 1000 as the times are.
    expected.int32(3125);
    expected.int32(3);
    // Channel 0 has nothing set: the fiducial point as held (-1 s), the polarities and energies as
    // held (-1), ST -1000, everything else 0.
    expected.int32(-1000);
    for (int m = 1; m <= 5; ++m) expected.int32(0);
    for (int p = 0; p < 3; ++p) expected.int16(-1);
    expected.zeros(2);
    expected.float32(-1.0f);
    expected.float32(-1.0f);
    expected.int16(-1000);
    expected.int16(-1000);
    for (int m = 0; m < 4; ++m) expected.int16(0);
    // Channel 1: polarities stored P, QRS, T.
    for (const int ms : {12600, 12550, 12580, 12600, 12620, 12900}) expected.int32(ms);
    // The -1 from index 7 comes first in the file, so the polarities are not written in index
    // order.
    expected.int16(-1);
    expected.int16(1);
    expected.int16(1);
    expected.zeros(2);
    expected.float32(250.5f);
    expected.float32(200.25f);
    // Durations and intervals are scaled to milliseconds, 0.09 to 90 and 0.4 to 400, while -7, -1
    // and 80 are stored as they are.
    for (const int value : {-7, -1, 90, 80, 160, 400}) expected.int16(static_cast<std::int16_t>(value));
    // Skips the 128-byte header. The comparison also proves that nothing follows the one record.
    EXPECT_EQ(readWholeFile(path()).substr(128), expected.bytes());
}

// A time in seconds as given to the list, and the value expected back once it has been stored as
// milliseconds.
struct StoredTime {
    const char* name;
    double seconds;
    double readBack;
};

class TRawFileBeatListTime : public TRawFileBeatListTest, public ::testing::WithParamInterface<StoredTime> {};

TEST_P(TRawFileBeatListTime, TimesAreWholeMillisecondsTowardZero) {
    TBeat beat(0, signal_.get());
    beat.time = GetParam().seconds;
    // The same number goes into a 32-bit field as the time and a 16-bit field as the interval, so
    // one row tests both widths.
    beat.setValue(TBeat::RR, GetParam().seconds);
    const TBeat read = roundTrip(beat);
    EXPECT_DOUBLE_EQ(read.time, GetParam().readBack);
    // A 16-bit interval holds at most 32.767 s: a pause of 40 s keeps its time of 40.0 but reads
    // back as an interval of 32.767, and -40 s as -32.768, instead of wrapping round.
    EXPECT_DOUBLE_EQ(read.getValue(TBeat::RR), std::clamp(GetParam().readBack, -32.768, 32.767));
}

INSTANTIATE_TEST_SUITE_P(Cases, TRawFileBeatListTime,
                         ::testing::Values(StoredTime{"Truncated", 1.2345, 1.234},
                                           StoredTime{"NegativeTowardZero", -0.0015, -0.001},
                                           StoredTime{"SampleTimeAt250Hz", 1001 / 250.0, 4.004},
                                           StoredTime{"ReadBackValue", 4007 * 0.001, 4.007},
                                           StoredTime{"LongPauseSaturates", 40.0, 40.0},
                                           StoredTime{"NegativeSaturates", -40.0, -40.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The record has no set-flags, so whether a measure is set must be told from the stored number. A
// time or duration that comes to 0 ms or less reads as unset, the fiducial point excepted, and an
// ST measure is unset at exactly -1000.
TEST_F(TRawFileBeatListTest, UnsetAndTinyMeasuresReadBackUnset) {
    TBeat beat(0, signal_.get());
    // Half a millisecond is cut to 0, which is also what an unset time is stored as, so the two
    // cannot be told apart afterwards.
    beat.setMeasure(0, TBeat::PWave, 0.0005);
    beat.setMeasure(0, TBeat::QTime, -0.2);
    beat.setMeasure(0, TBeat::QrsDuration, 0.0009);
    beat.setMeasure(0, TBeat::StLevel, -1000);
    // One above the unset mark, so it must survive as a real slope.
    beat.setMeasure(0, TBeat::StSlope, -999);
    const TBeat read = roundTrip(beat);
    for (const int m : {TBeat::PWave, TBeat::QTime, TBeat::RTime, TBeat::QrsDuration, TBeat::StLevel,
                        TBeat::QrsAmplitude, TBeat::PrInterval}) {
        EXPECT_FALSE(read.hasMeasure(0, m)) << m;
    }
    EXPECT_TRUE(read.hasMeasure(0, TBeat::StSlope));
    EXPECT_EQ(read.getMeasure(0, TBeat::StSlope), -999.0);
    // An unset fiducial point is stored as -1000 ms and comes back as -1 s with its flag set: the
    // round trip turns unset into set. The values below do the same.
    EXPECT_TRUE(read.hasMeasure(0, TBeat::Fiducial));
    EXPECT_EQ(read.getMeasure(0, TBeat::Fiducial), -1.0);
    for (int i = 0; i < TBeat::valueCount; ++i) {
        EXPECT_TRUE(read.hasValue(i)) << i;
        EXPECT_EQ(read.getValue(i), -1.0) << i;
    }
}

// Classification rewrites every beat, so a value that moved on a rewrite would drift a millisecond
// at a time. Times and intervals come from sample indexes at 250 Hz as the detector gives them.
TEST_F(TRawFileBeatListTest, HundredThousandBeatsSurviveRewritesUnchanged) {
    constexpr int count = 100000;
    TRawFileBeatList list(signal_.get(), path(), CreateNew);
    for (int i = 0; i < count; ++i) {
        TBeat beat(0, signal_.get());
        // Reaches about 20.1 million for the last beat, or some 80,400 s, which in milliseconds
        // still fits the 32-bit time.
        const int sample = 3 * i * 67 + (i % 7);
        beat.time = sample / 250.0;
        beat.duration = (150 + i % 13) / 250.0;
        beat.classId = i % 5;
        // Intervals over the whole 16-bit range: below 4 s no millisecond is at risk.
        beat.setValue(TBeat::RR, (i * 37 % 8190 + 1) / 250.0);
        // The extra 0.1 or 0.2 ms is lost at the first write. The largest interval, 8190 samples
        // or 32.76 s, stays just under the 16-bit limit of 32.767 s, so no interval here
        // saturates.
        beat.setValue(TBeat::AverageRR, (i * 53 % 8190 + 1) / 250.0 + 0.0001 * (i % 3));
        beat.setValue(TBeat::HeartRate, 60.0 / beat.getValue(TBeat::AverageRR));
        for (int c = 0; c < 2; ++c) {
            beat.setMeasure(c, TBeat::Fiducial, (sample + 25 + c) / 250.0);
            beat.setMeasure(c, TBeat::RTime, (sample + 26) / 250.0);
            beat.setMeasure(c, TBeat::QrsPolarity, c == 0 ? 1 : -1);
            beat.setMeasure(c, TBeat::QrsDuration, (20 + i % 11) / 250.0);
            beat.setMeasure(c, TBeat::StLevel, i % 9 - 4);
            beat.setMeasure(c, TBeat::QtInterval, (i * 11 % 8190 + 1) / 250.0);
        }
        ASSERT_EQ(list.addBeat(beat), i);
    }
    // The baseline is what the list reads back, not what was added: the first write may drop
    // fractions, but later rewrites must change nothing.
    std::vector<TBeat> first(count);
    for (int i = 0; i < count; ++i) ASSERT_TRUE(list.getBeat(i, first[i]));
    // Two passes, so that a loss that shows only when an already rewritten beat is written again
    // is caught as well.
    for (int pass = 0; pass < 2; ++pass) {
        TBeat beat;
        for (int i = 0; i < count; ++i) {
            list.getBeat(i, beat);
            list.updateBeat(beat);
        }
        for (int i = 0; i < count; ++i) {
            list.getBeat(i, beat);
            expectSameBeat(first[i], beat, i);
        }
    }
}

TEST_F(TRawFileBeatListTest, DeleteAndUndeleteTouchOnlyTheClass) {
    TRawFileBeatList list(signal_.get(), path(), CreateNew);
    TBeat beat(0, signal_.get());
    beat.classId = 4;
    beat.time = 2.0;
    EXPECT_EQ(list.addBeat(beat), 0);
    beat.time = 3.0;
    // A misleading id on purpose: addBeat must number the beat by its place in the list, 1, and
    // not by this field.
    beat.id = 9;
    EXPECT_EQ(list.addBeat(beat), 1);
    EXPECT_EQ(beat.id, 9) << "the given beat keeps its id";

    // Deleting keeps the record in place and marks it with class -1, so the indexes of other beats
    // do not shift. The old class 4 is overwritten, which is why undeleting can give back only 0.
    list.deleteBeat(1);
    TBeat read;
    list.getBeat(1, read);
    EXPECT_EQ(read.classId, -1);
    EXPECT_FALSE(read.valid);
    EXPECT_EQ(read.time, 3.0);
    list.undeleteBeat(1);
    list.getBeat(1, read);
    EXPECT_EQ(read.classId, 0) << "a restored beat is unclassified";
    EXPECT_TRUE(read.valid);

    const auto size = std::filesystem::file_size(path());
    // Index 2 is one past the last beat. Updating or deleting there must be ignored rather than
    // append a record.
    read.id = 2;
    list.updateBeat(read);
    list.deleteBeat(2);
    EXPECT_EQ(std::filesystem::file_size(path()), size);
    EXPECT_EQ(list.getCount(), 2);
}

// Reads running forward are served from records read ahead; writes made meanwhile, to records read
// or still ahead, read back as written, in this list and in the file.
TEST_F(TRawFileBeatListTest, ReadsRunningForwardSeeEveryWriteOfTheList) {
    TRawFileBeatList list(signal_.get(), path(), CreateNew);
    for (int i = 0; i < 700; ++i) {
        TBeat beat(0, signal_.get());
        beat.time = i;
        list.addBeat(beat);
    }
    // The state after the loop below. The update of a beat comes after its deletion and wins: beat
    // 7 is deleted when beat 0 is read, then gets class 8, while beat 21 is a multiple of 3, is
    // not updated and stays at -1.
    const auto expectedClass = [](int i) { return i % 3 != 0 ? i + 1 : i % 7 == 0 ? -1 : 0; };
    for (int i = 0; i < 700; ++i) {
        TBeat read;
        ASSERT_TRUE(list.getBeat(i, read));
        ASSERT_EQ(read.time, i);
        ASSERT_EQ(read.classId, i % 7 == 0 && i > 0 ? -1 : 0) << "beat " << i;
        if (i % 3 != 0) {
            read.classId = i + 1;
            list.updateBeat(read);
        }
        // Changes a record seven ahead of the reads, which may already have been read ahead; a
        // stale copy would show class 0 when the loop gets there.
        if (i + 7 < 700 && (i + 7) % 7 == 0) list.deleteBeat(i + 7);
        // The loop above deletes from beat 7 on, so beat 0 is deleted here, just after it was
        // read, to cover a write behind the reads.
        if (i == 0) list.deleteBeat(0);
    }
    // The beats added last are in the file once the list is flushed.
    list.flush();
    TRawFileBeatList reopened(signal_.get(), path(), OpenExisting);
    // Runs backward, so the final check does not rest on the forward reading the loop above
    // exercised.
    for (int i = 699; i >= 0; --i) {
        TBeat fromList;
        TBeat fromFile;
        ASSERT_TRUE(list.getBeat(i, fromList));
        ASSERT_TRUE(reopened.getBeat(i, fromFile));
        EXPECT_EQ(fromList.classId, expectedClass(i)) << "beat " << i;
        EXPECT_EQ(fromFile.classId, expectedClass(i)) << "beat " << i;
    }
}

// A record cut short (a crash while appending) is not counted, and the next beat takes its place
// instead of landing behind it where no index reaches it.
TEST_F(TRawFileBeatListTest, PartialRecordIsReplacedByTheNextBeat) {
    {
        TRawFileBeatList list(signal_.get(), path(), CreateNew);
        TBeat beat(0, signal_.get());
        beat.time = 1.0;
        list.addBeat(beat);
    }
    // 30 bytes are less than a record of 128. The file is then 286 bytes long: 158 after the
    // header, room for one whole record. The temporary stream closes at the end of this statement,
    // before the list opens the file.
    std::ofstream(path(), std::ios::binary | std::ios::app) << std::string(30, '\x7f');
    TRawFileBeatList list(signal_.get(), path(), OpenExisting);
    EXPECT_EQ(list.getCount(), 1);
    TBeat beat(0, signal_.get());
    beat.time = 2.0;
    EXPECT_EQ(list.addBeat(beat), 1);
    TBeat read;
    ASSERT_TRUE(list.getBeat(1, read));
    EXPECT_EQ(read.time, 2.0);
    list.flush();
    // Header and two records, 384 bytes: the new beat was written over the 30 stray bytes, not
    // after them.
    EXPECT_EQ(std::filesystem::file_size(path()), 128 + 2 * list.getRecordSize());
}

struct FailedBatch {
    const char* name;
    int addedBefore;  // beats added before the disk fails
    int addedAfter;   // beats added while it fails, the last one completing a batch or not
    bool flushed;     // the list is flushed at the end
    int keptCount;    // beats the list holds afterwards, and the file
};

class TRawFileBeatListFailedBatch : public TRawFileBeatListTest, public testing::WithParamInterface<FailedBatch> {};

// Added beats are written in batches: a batch that cannot be written is reported by the call that
// writes it, and none of its beats is counted, while the batches written before stay.
TEST_P(TRawFileBeatListFailedBatch, IsReportedAndNoneOfItsBeatsCounted) {
    FailWrites failWrites;
    const FailedBatch& c = GetParam();
    TRawFileBeatList list(signal_.get(), path(), CreateNew);
    const TBeat beat(0, signal_.get());
    for (int i = 0; i < c.addedBefore; ++i) list.addBeat(beat);
    zazudi::platform::setFileFaultHook(&failWrites);
    std::string error;
    // Keeps the outcome of the last call, the one that completes the batch; the calls before it
    // just gather beats.
    for (int i = 0; i < c.addedAfter; ++i) error = errorOf([&] { list.addBeat(beat); });
    if (c.flushed) error = errorOf([&] { list.flush(); });
    // Cleared before the checks, so the reopened list works on a healthy disk, and before
    // failWrites goes out of scope.
    zazudi::platform::setFileFaultHook(nullptr);
    EXPECT_EQ(error, "error writing file");
    EXPECT_EQ(list.getCount(), c.keptCount);
    EXPECT_EQ(TRawFileBeatList(signal_.get(), path(), OpenExisting).getCount(), c.keptCount);
}

constexpr int kBatch = TRawFileBeatList::kBatch;
// The last two rows fill a batch exactly: 5 + (kBatch - 5) completes the first, and (kBatch + 1) +
// (kBatch - 1) the second, so the failure comes from addBeat itself without a flush.
INSTANTIATE_TEST_SUITE_P(Cases, TRawFileBeatListFailedBatch,
                         testing::Values(FailedBatch{"AtFlush", 3, 0, true, 0},
                                         FailedBatch{"AtFlushAfterABatch", kBatch + 3, 0, true, kBatch},
                                         FailedBatch{"AtTheBeatCompletingTheBatch", 5, kBatch - 5, false, 0},
                                         FailedBatch{"AtTheSecondBatch", kBatch + 1, kBatch - 1, false, kBatch}),
                         [](const auto& info) { return std::string(info.param.name); });

// Beats still gathered read back, and take updates, as written ones do; reopened after the list,
// the file holds them all.
TEST_F(TRawFileBeatListTest, GatheredBeatsReadAndUpdateLikeWrittenOnes) {
    // One full batch is written on the way and the last ten beats are still gathered, so indexes
    // count - 1 and count - 2 address beats not yet in the file.
    const int count = kBatch + 10;
    {
        TRawFileBeatList list(signal_.get(), path(), CreateNew);
        for (int i = 0; i < count; ++i) {
            TBeat beat(0, signal_.get());
            beat.time = i;
            ASSERT_EQ(list.addBeat(beat), i);
        }
        TBeat read;
        ASSERT_TRUE(list.getBeat(count - 1, read));
        EXPECT_EQ(read.time, count - 1);
        read.classId = 7;
        list.updateBeat(read);
        list.deleteBeat(count - 2);
        ASSERT_TRUE(list.getBeat(count - 1, read));
        EXPECT_EQ(read.classId, 7);
    }
    TRawFileBeatList reopened(signal_.get(), path(), OpenExisting);
    ASSERT_EQ(reopened.getCount(), count);
    TBeat read;
    ASSERT_TRUE(reopened.getBeat(count - 1, read));
    EXPECT_EQ(read.classId, 7);
    ASSERT_TRUE(reopened.getBeat(count - 2, read));
    EXPECT_EQ(read.classId, -1);
}

TEST_F(TRawFileBeatListTest, OldFormatHasNoHeaderAndNoPacemakerPulse) {
    TBeat beat(0, signal_.get());
    beat.time = 5.0;
    beat.classId = -1;
    beat.setValue(TBeat::PacemakerPulse, 77.0);
    beat.setMeasure(1, TBeat::QrsPolarity, -1);
    {
        TRawFileBeatListV00 list(signal_.get(), path(), CreateNew);
        list.addBeat(beat);
        list.flush();
    }
    // One record and no header. The beat's part is 20 bytes instead of 24, as the 32-bit pacemaker
    // pulse is missing.
    EXPECT_EQ(std::filesystem::file_size(path()), 20u + 52u * 2);
    EXPECT_EQ(getBeatFileVersion(path()), 0);
    TRawFileBeatListV00 list(signal_.get(), path(), OpenExisting);
    ASSERT_EQ(list.getCount(), 1);
    TBeat read;
    list.getFirstBeat(read);
    EXPECT_EQ(read.time, 5.0);
    EXPECT_FALSE(read.valid);
    // Given as 77 but not stored, so the flag comes back clear, unlike in the newer format, where
    // even an unset pulse reads back as -1 and set.
    EXPECT_FALSE(read.hasValue(TBeat::PacemakerPulse));
    EXPECT_EQ(read.getMeasure(1, TBeat::QrsPolarity), -1.0);
}

// A sweep that rewrites every beat in order: its updates count a system call per few hundred
// beats, not one per beat, read back as written at once, and reach the file when the reads move
// on or the run ends; an update outside a run (an edit of the user's) reaches it at once.
TEST_F(TRawFileBeatListTest, UpdatesOfASweepAreWrittenTogether) {
    class CountWrites : public zazudi::platform::IFileFaultHook {
    public:
        int beforeOperation(zazudi::platform::FileOperation operation) override {
            writes += operation == zazudi::platform::FileOperation::Write;
            return 0;
        }
        int writes = 0;
    } countWrites;
    constexpr int kCount = 1000;
    TRawFileBeatList list(signal_.get(), path(), CreateNew);
    for (int i = 0; i < kCount; ++i) list.addBeat(TBeat(0, signal_.get()));
    list.flush();
    // Opens a new list for every question, so the answer comes from the file and not from what the
    // list under test still holds.
    const auto fileClassOf = [this](int i) {
        TBeat beat;
        TRawFileBeatList(signal_.get(), path(), OpenExisting).getBeat(i, beat);
        return beat.classId;
    };

    zazudi::platform::setFileFaultHook(&countWrites);
    {
        TBeatList::UpdateRun run(list);
        TBeat beat;
        for (int i = 0; i < kCount; ++i) {
            ASSERT_TRUE(list.getBeat(i, beat));
            beat.classId = 7;
            list.updateBeat(beat);
            // Reads the beat again while its update may still be held, which must not return the
            // older record from the file.
            ASSERT_TRUE(list.getBeat(i, beat));
            ASSERT_EQ(beat.classId, 7);
        }
        // The reads have long moved past beat 0, so its update is written, while the last beat's
        // is still held and the file shows its old class until finish.
        EXPECT_EQ(fileClassOf(0), 7);
        EXPECT_EQ(fileClassOf(kCount - 1), 0);
        run.finish();
    }
    EXPECT_EQ(fileClassOf(kCount - 1), 7);
    // A thousand updates in at most ten writes; one write per beat would give 1000.
    EXPECT_LE(countWrites.writes, 10);

    list.deleteBeat(kCount - 1);
    zazudi::platform::setFileFaultHook(nullptr);
    EXPECT_EQ(fileClassOf(kCount - 1), -1);
}

// Held updates that cannot be written fail the run's end, not silently.
TEST_F(TRawFileBeatListTest, HeldUpdatesThatCannotBeWrittenFailTheRun) {
    FailWrites failWrites;
    TRawFileBeatList list(signal_.get(), path(), CreateNew);
    for (int i = 0; i < 10; ++i) list.addBeat(TBeat(0, signal_.get()));
    // Puts the ten beats in the file first, so the one thing left to write when the disk fails is
    // the held update of beat 3.
    list.flush();
    TBeatList::UpdateRun run(list);
    TBeat beat;
    list.getBeat(3, beat);
    beat.classId = 5;
    list.updateBeat(beat);
    zazudi::platform::setFileFaultHook(&failWrites);
    EXPECT_EQ(errorOf([&] { run.finish(); }), "error writing file");
    zazudi::platform::setFileFaultHook(nullptr);
}
