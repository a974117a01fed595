/*
 * Checks that beat classes survive the trip to their binary file and back, that damaged or
 * oversized files are refused, and that a save touches the disk when something changed. The
 * fixture supplies a temporary folder, a signal and 20 beats. Tests either let the classification
 * write the file and open it again, or build the bytes by hand with record() and open those. A
 * classification also saves when it is destroyed, so many tests close a scope before they read the
 * file. Failing or counting file operations goes through one shared fault hook, which is set for
 * the lifetime of a helper object.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <limits>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "beats/BeatCapacity.h"
#include "beats/FileMode.h"
#include "beats/TBeatClass.h"
#include "beats/TRawFileBeatClassification.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/LittleEndian.h"
#include "platform/ZazudiError.h"

using namespace zazudi::beats;
using zazudi::platform::ByteWriter;
using zazudi::platform::readWholeFile;
using zazudi::test::BasicLabels;
using zazudi::test::MemoryBeatList;
using zazudi::test::errorOf;
using zazudi::test::writeFile;

namespace {

constexpr int channels = 2;
// Has to agree with the template length the classification expects for the fixture's signal: a
// record built with a length of 100 is refused in the damage tests.
constexpr int templateLength = 125;
// Size of a record without members. The 92 bytes are id 4, label 64, member count 4, template
// length 4 and two single doubles; each channel adds two doubles and an int32, so 20. With 125
// values and 2 channels this gives 92 + 2000 + 40 = 2132, and each member adds 4 more.
constexpr std::size_t emptyRecordBytes = 92 + 8 * templateLength * channels + 20 * channels;

// One class record as the file holds it; the template sums are 0.5, the sums fixed.
std::string record(std::int32_t id, const std::string& label, const std::vector<std::int32_t>& members,
                   std::int32_t length = templateLength) {
    // The order of the writes is the file format, so it must change together with emptyRecordBytes
    // and with the offset 68 used by withMemberCount.
    ByteWriter writer;
    writer.int32(id);
    std::string field = label;
    // Pads with zeros to the fixed 64 bytes, and would cut a longer label. A label of exactly 64
    // characters leaves no terminating zero, which one of the label cases relies on.
    field.resize(64, '\0');
    writer.raw(field);
    writer.int32(static_cast<std::int32_t>(members.size()));
    for (const std::int32_t member : members) writer.int32(member);
    writer.int32(length);
    for (int i = 0; i < length * channels; ++i) writer.float64(0.5);
    writer.float64(1.5);
    for (int c = 0; c < channels; ++c) writer.float64(0.25 * (c + 1));
    writer.float64(-0.125);
    writer.zeros(8 * channels);
    for (int c = 0; c < channels; ++c) writer.int32(c == 0 ? 2 : -2);
    return writer.take();
}

// Makes one kind of file operation fail with "no space left" while the object lives. The
// destructor clears the hook instead of putting an earlier one back, so two hook objects must not
// overlap.
class FailOperation : public zazudi::platform::IFileFaultHook {
public:
    explicit FailOperation(zazudi::platform::FileOperation operation) : operation_(operation) {
        zazudi::platform::setFileFaultHook(this);
    }
    ~FailOperation() override { zazudi::platform::setFileFaultHook(nullptr); }
    int beforeOperation(zazudi::platform::FileOperation operation) override {
        // A value other than 0 is the errno the operation fails with; 0 lets it go ahead.
        return operation == operation_ ? ENOSPC : 0;
    }

private:
    zazudi::platform::FileOperation operation_;
};

class TRawFileBeatClassificationTest : public ::testing::Test {
protected:
    // The signal is made inside folder_, so folder_ must stay declared before signal_. The number
    // of beats matters beyond this constructor: the size limits in the ClassFileBound tests are
    // worked out for exactly 20.
    TRawFileBeatClassificationTest() : signal_(zazudi::test::makeFlatSignal(folder_ / "s.ecg", channels, 4096)) {
        for (int i = 0; i < 20; ++i) beats_.addBeat(TBeat(0, signal_.get()));
    }

    std::filesystem::path path() const { return folder_ / "s.class"; }
    // The classification gets plain pointers to signal_ and beats_, so it must be gone before the
    // fixture is. Dropping the returned object saves it, even when it is only a temporary.
    std::unique_ptr<TRawFileBeatClassification> open(std::int32_t mode = OpenExisting) {
        return std::make_unique<TRawFileBeatClassification>(signal_.get(), &beats_, path(), mode);
    }

    BasicLabels labels_;
    zazudi::test::TempFolder folder_;
    std::unique_ptr<zazudi::test::Signal> signal_;
    MemoryBeatList beats_;
};

} // namespace

TEST_F(TRawFileBeatClassificationTest, NewClassificationSavesTheTwoFixedClasses) {
    auto classification = open(CreateNew);
    // Creating makes an empty file at once; the two fixed classes reach it only with the save.
    EXPECT_EQ(readWholeFile(path()), "");
    // The count leaves out the default and the deleted class, and getClass() finds neither by its
    // id, 0 or -1. They are reached only through their own getters.
    EXPECT_EQ(classification->getClassCount(), 0);
    EXPECT_EQ(classification->getClass(0), nullptr);
    EXPECT_EQ(classification->getClass(-1), nullptr);
    EXPECT_EQ(classification->getDefaultClass()->getId(), 0);
    EXPECT_EQ(classification->getDeletedClass()->getId(), -1);
    EXPECT_EQ(classification->getFirstClass(), nullptr);
    classification->save();
    const std::string bytes = readWholeFile(path());
    ASSERT_EQ(bytes.size(), 2 * emptyRecordBytes);
    // Records are sorted by id, so the deleted class, -1, comes before the default class, 0.
    EXPECT_EQ(zazudi::platform::getInt32(bytes.data()), -1);
    // The length 3 keeps the terminating zero in the comparison, which proves that the label ends
    // after "%U".
    EXPECT_EQ(bytes.substr(4, 3), std::string("%U\0", 3)) << "an unlabelled class is written as unknown";
    EXPECT_EQ(zazudi::platform::getInt32(bytes.data() + emptyRecordBytes), 0);
}

// Nothing here calls save(): the end of the inner block destroys the classification, and that
// writes the file. Class 7 is created before class 2 so that the order in the file can't come from
// the order of creation.
TEST_F(TRawFileBeatClassificationTest, ClassesRoundTripInAscendingOrder) {
    {
        auto classification = open(CreateNew);
        classification->addSubtypeLabel(1, "Fusión rápida");
        TBeatClass* late = classification->createClass(7);
        late->addBeat(3);
        late->addBeat(4);
        late->setLabel(1, "Fusión rápida");
        TBeatClass* early = classification->createClass(2);
        early->addBeat(5);
        early->setLabel(0);
        early->setRRSum(0.8);
        early->setPolaritySum(1, -1);
        early->setQRSDurationSum(0, 0.09);
        std::vector<double> sums(templateLength, 0.0);
        sums[10] = 0.75;
        early->setTemplateData(1, sums);
        classification->getDefaultClass()->addBeat(6);
        // New ids count on from the highest one, 7, and not from the class created last, 2.
        EXPECT_EQ(classification->createNewClass()->getId(), 8);
    }
    const std::string bytes = readWholeFile(path());
    // Skips the records of the deleted and the default class. The default class holds beat 6,
    // which adds the 4 bytes.
    EXPECT_EQ(zazudi::platform::getInt32(bytes.data() + 2 * emptyRecordBytes + 4), 2) << "class 2 comes first";

    auto reopened = open();
    // Classes 2, 7 and 8. This must be checked before the next line, which adds class 9.
    ASSERT_EQ(reopened->getClassCount(), 3);
    EXPECT_EQ(reopened->createNewClass()->getId(), 9);
    const TBeatClass* late = reopened->getClass(7);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->getBeatIds(), (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(late->getBasicType(), 1);
    EXPECT_EQ(late->getLabel(), "V/Fusión rápida");
    // The basic types take the numbers 0 to 5, so the subtype added above has number 6.
    EXPECT_STREQ(reopened->getLabel(6), "V/Fusión rápida");
    const TBeatClass* early = reopened->getClass(2);
    EXPECT_EQ(early->getLabel(), "N");
    EXPECT_EQ(early->getRRSum(), 0.8);
    EXPECT_EQ(early->getPolaritySum(1), -1);
    EXPECT_EQ(early->getQRSDurationSum(0), 0.09);
    EXPECT_EQ(early->getTemplateData(1)[10], 0.75);
    EXPECT_EQ(reopened->getClass(8)->getBasicType(), 5) << "an unlabelled class reads back as unknown";
    EXPECT_EQ(reopened->getDefaultClass()->getBeatIds(), (std::vector<std::int32_t>{6}));
}

// One label field as it stands in a file, with the basic type and the label text it must be read
// as. The types are 0 N, 1 V, 2 F, 3 S, 4 P and 5 U.
struct StoredLabel {
    const char* name;
    std::string field;
    int type;
    const char* label;
};

class TRawFileBeatClassificationLabel : public TRawFileBeatClassificationTest,
                                        public ::testing::WithParamInterface<StoredLabel> {};

TEST_P(TRawFileBeatClassificationLabel, KeysAndWordsOfEarlierVersionsAreRead) {
    // The bytes are written by hand because a save writes keys such as "%U", so the older words
    // could not be produced through the classification.
    writeFile(path(), record(12, GetParam().field, {1}));
    auto classification = open();
    const TBeatClass* beatClass = classification->getClass(12);
    ASSERT_NE(beatClass, nullptr);
    EXPECT_EQ(beatClass->getBasicType(), GetParam().type);
    EXPECT_EQ(beatClass->getLabel(), GetParam().label);
    EXPECT_EQ(classification->createNewClass()->getId(), 13);
}

// A field starting with "%" is a key letter with an optional subtype after the first slash; later
// slashes belong to the subtype. Other fields are matched as words, whatever their case. What
// isn't recognised becomes type 5: the word "Fusion" does, although the key "%F" gives type 2. The
// last case fills all 64 bytes, so reading must stop at the end of the field and not look for a
// zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, TRawFileBeatClassificationLabel,
    ::testing::Values(StoredLabel{"Key", "%F", 2, "F"},
                      StoredLabel{"KeyWithSubtype", "%V/abc", 1, "V/abc"},
                      StoredLabel{"KeyWithSecondSlash", "%U/RR normal/x", 5, "U/RR normal/x"},
                      StoredLabel{"UnknownKeyLetter", "%x", 5, "U"},
                      StoredLabel{"WordNormal", "normal", 0, "N"},
                      StoredLabel{"WordVentricular", "VENTRICULAR", 1, "V"},
                      StoredLabel{"WordSupraventricular", "Supra ventricular", 3, "S"},
                      StoredLabel{"WordPaced", "Marcapasos", 4, "P"},
                      StoredLabel{"OtherWord", "Fusion", 5, "U"},
                      StoredLabel{"FieldWithoutTerminator", std::string(64, 'N'), 5, "U"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Damage {
    const char* name;
    std::string bytes;
};

class TRawFileBeatClassificationDamage : public TRawFileBeatClassificationTest,
                                         public ::testing::WithParamInterface<Damage> {};

// Opening a damaged file fails before anything could be saved over it.
TEST_P(TRawFileBeatClassificationDamage, GivesTheErrorAndKeepsTheFile) {
    // The same bytes are compared after the failed open. Since the constructor throws, no
    // destructor runs that could save a half-read set of classes over the file.
    writeFile(path(), GetParam().bytes);
    EXPECT_EQ(errorOf([&] { open(); }), "error reading file");
    EXPECT_EQ(readWholeFile(path()), GetParam().bytes);
}

namespace {
std::string withMemberCount(std::string bytes, std::int32_t count) {
    // The count follows the id (4 bytes) and the label (64 bytes), hence offset 68. Only the
    // number changes; the members in the file stay three.
    zazudi::platform::putInt32(bytes.data() + 68, count);
    return bytes;
}
const std::string goodRecord = record(3, "%N", {1, 2, 3});
} // namespace

// The cuts fall at different depths: byte 500 lies in the templates, which start at 76 + 3 * 4 =
// 88; the second case has a whole record before one that lacks its last byte; the third has two
// bytes where a four-byte id should start. The counts are too large for the file, large enough
// that four bytes each overflow 32 bits, or negative. The last two records are complete, but have
// a template length or an id that isn't accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, TRawFileBeatClassificationDamage,
    ::testing::Values(Damage{"CutInTheTemplates", goodRecord.substr(0, 500)},
                      Damage{"CutInTheLastSum", record(-1, "%U", {}) + goodRecord.substr(0, goodRecord.size() - 1)},
                      Damage{"CutInTheId", goodRecord + "\x01\x02"},
                      Damage{"MemberCountBeyondTheFile", withMemberCount(goodRecord, 1000000)},
                      Damage{"HugeMemberCount", withMemberCount(goodRecord, 0x7fffffff)},
                      Damage{"NegativeMemberCount", withMemberCount(goodRecord, -4)},
                      Damage{"OtherTemplateLength", record(3, "%N", {1}, 100)},
                      Damage{"BadClassId", record(-7, "%N", {1})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TRawFileBeatClassificationTest, FailedSaveKeepsThePreviousFile) {
    auto classification = open(CreateNew);
    // The first class is saved as the state to keep; the second, added below, exists only in
    // memory when the save fails.
    classification->createNewClass()->setLabel(0);
    classification->save();
    const std::string saved = readWholeFile(path());
    classification->createNewClass()->setLabel(1);
    {
        FailOperation failRename(zazudi::platform::FileOperation::Rename);
        EXPECT_EQ(errorOf([&] { classification->save(); }), "error writing file");
        // The destructor tries to save again, so it has to run while the hook still fails renames.
        // After this block it would succeed, and the file would no longer equal the saved bytes.
        EXPECT_NO_THROW(classification.reset()) << "the destructor only logs";
    }
    EXPECT_EQ(readWholeFile(path()), saved);
}

namespace {
// Counts the renames by which a save replaces a file, from its construction to its end.
class CountRenames : public zazudi::platform::IFileFaultHook {
public:
    CountRenames() { zazudi::platform::setFileFaultHook(this); }
    ~CountRenames() override { zazudi::platform::setFileFaultHook(nullptr); }
    int beforeOperation(zazudi::platform::FileOperation operation) override {
        // Adds 1 for a rename and 0 for any other operation; returning 0 lets them all go ahead,
        // so the saves being counted really happen.
        renames += operation == zazudi::platform::FileOperation::Rename;
        return 0;
    }
    int renames = 0;
};
} // namespace

// A study is saved several times on its road: a save that would write what the file holds is
// skipped, whether the object wrote or read those bytes; a change, or a file gone, is written.
TEST_F(TRawFileBeatClassificationTest, SavingWhatTheFileHoldsWritesNothing) {
    {
        auto classification = open(CreateNew);
        classification->createNewClass()->setLabel(1);
        classification->save();
        // Set after the first save, so that only the repeated one is counted.
        const CountRenames counted;
        classification->save();
        EXPECT_EQ(counted.renames, 0);
    }
    const std::string saved = readWholeFile(path());
    // This object has only read the file, so skipping its first save can't depend on its having
    // written the bytes itself.
    auto classification = open();
    {
        const CountRenames counted;
        classification->save();
        EXPECT_EQ(counted.renames, 0);
        classification->getFirstClass()->setLabel(3);
        classification->save();
        EXPECT_EQ(counted.renames, 1);
    }
    EXPECT_NE(readWholeFile(path()), saved);
    std::filesystem::remove(path());
    // The classes are unchanged since the last save, but the file is gone, so it must be written
    // again. The next line opens it and finds the label set before, type 3.
    classification->save();
    EXPECT_EQ(open()->getFirstClass()->getBasicType(), 3);
}

// The save compares the classes with the file's bytes class by class: an edit anywhere, the first
// record and the last included, and a file that grew or shrank by a whole class, is written.
TEST_F(TRawFileBeatClassificationTest, AnEditAnywhereIsWritten) {
    // One change and the check that it is still there after reopening. A new kind of edit needs
    // only another row, as long as it fits the classes 1, 4 and 9 that each round starts with.
    struct Edit {
        const char* name;
        std::function<void(TRawFileBeatClassification&)> make;
        std::function<bool(TRawFileBeatClassification&)> kept;
    };
    const std::vector<double> changedTemplate(templateLength, 0.75);
    // The rows cover the places where a comparison could stop too early: the deleted class is the
    // first record, class 9 the last, and class 4 lies between. Adding a class makes the file one
    // record longer, and deleting class 9 shortens it by 2132 + 4 bytes for its one member.
    const std::vector<Edit> edits = {
        {"a beat of the deleted beats", [](auto& c) { c.getDeletedClass()->addBeat(12); },
         [](auto& c) { return c.getDeletedClass()->getBeatIds() == std::vector<std::int32_t>{12}; }},
        {"the last class's template", [&](auto& c) { c.getClass(9)->setTemplateData(1, changedTemplate); },
         [](auto& c) { return c.getClass(9)->getTemplateData(1).back() == 0.75; }},
        {"the last class's polarity", [](auto& c) { c.getClass(9)->setPolaritySum(1, 7); },
         [](auto& c) { return c.getClass(9)->getPolaritySum(1) == 7; }},
        {"a member of a middle class", [](auto& c) { c.getClass(4)->addBeat(13); },
         [](auto& c) { return c.getClass(4)->getBeatIds().size() == 2; }},
        {"a class added at the end", [](auto& c) { c.createNewClass()->setLabel(1); },
         [](auto& c) { return c.getClassCount() == 4; }},
        {"the last class deleted", [](auto& c) { c.deleteClass(9); },
         [](auto& c) { return c.getClassCount() == 2 && c.getClass(9) == nullptr; }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        {
            // CreateNew drops what the previous round left in the file, so the class counts in the
            // checks start from three each time.
            auto made = open(CreateNew);
            for (const int id : {1, 4, 9}) made->createClass(id)->addBeat(id);
            made->save();
        }
        const std::string before = readWholeFile(path());
        {
            auto classification = open();
            edit.make(*classification);
            const CountRenames counted;
            classification->save();
            EXPECT_EQ(counted.renames, 1);
            classification->save();
            // Still 1: the first save wrote the edit, so the second has nothing left to write.
            EXPECT_EQ(counted.renames, 1);
        }
        EXPECT_NE(readWholeFile(path()), before);
        auto reopened = open();
        EXPECT_TRUE(edit.kept(*reopened));
    }
}

TEST_F(TRawFileBeatClassificationTest, OpenModesAndTheirErrors) {
    // Must come first, while the folder holds no class file. The bad mode is reported as such
    // although the file is missing too.
    EXPECT_EQ(errorOf([&] { open(); }), "error opening file");
    EXPECT_EQ(errorOf([&] { open(5); }), "invalid open mode");
    EXPECT_EQ(errorOf([&] {
                  // The folder "no" doesn't exist, and creating the file doesn't make it.
                  TRawFileBeatClassification(signal_.get(), &beats_, folder_ / "no" / "s.class", CreateNew);
              }),
              "error creating file");
}

TEST_F(TRawFileBeatClassificationTest, MergeDeleteAndIterate) {
    auto classification = open(CreateNew);
    for (const int id : {4, 1, 9}) classification->createClass(id)->addBeat(id);
    // Merging with a class that doesn't exist, 5, or with itself does nothing; the count stays 3.
    // Merging a class with itself must not delete it.
    classification->mergeClasses(4, 5);
    classification->mergeClasses(4, 4);
    EXPECT_EQ(classification->getClassCount(), 3);

    classification->mergeClasses(4, 9);
    EXPECT_EQ(classification->getClass(9), nullptr);
    EXPECT_EQ(classification->getClass(4)->getBeatIds(), (std::vector<std::int32_t>{4, 9}));
    // The merge also has to update the beat list: beat 9 now names class 4, not only the other way
    // round.
    TBeat moved;
    beats_.getBeat(9, moved);
    EXPECT_EQ(moved.classId, 4);

    std::vector<int> visited;
    // The classification keeps the position of the iteration itself. The id is noted before the
    // class is deleted, because beatClass must not be used after that.
    for (TBeatClass* beatClass = classification->getFirstClass(); beatClass != nullptr;
         beatClass = classification->getNextClass()) {
        visited.push_back(beatClass->getId());
        classification->deleteClass(beatClass->getId());
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 4})) << "deleting during the iteration is safe";
    EXPECT_EQ(classification->getClassCount(), 0);
    EXPECT_EQ(classification->getClass(4), nullptr) << "a class found before is gone once deleted";
    // The highest id ever given here is 9, by a class that was merged away, so counting goes on
    // from there and doesn't start again at 1.
    EXPECT_EQ(classification->createNewClass()->getId(), 10) << "ids are not reused";
    // Looks class 10 up once before it is replaced, so that the lookup after the replacement asks
    // for a class that was already found.
    ASSERT_NE(classification->getClass(10), nullptr);
    TBeatClass* replacing = classification->createClass(10);
    EXPECT_EQ(classification->getClass(10), replacing) << "a class created anew replaces the one found before";
}

// A damaged file can use the largest number there is: counting on from it must not wrap onto a class
// that exists.
TEST_F(TRawFileBeatClassificationTest, NewClassesAfterTheLargestNumberTakeTheFreeNumbers) {
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    // Counting on from the largest id would overflow. The lowest free ids are used instead: 3 lies
    // between 2 and 4, and 5 is the next after 4. Four classes read and two created make 6.
    writeFile(path(), record(1, "%N", {1}) + record(2, "%N", {2}) + record(4, "%V", {4}) + record(largest, "%S", {5}));
    auto classification = open();
    EXPECT_EQ(classification->createNewClass()->getId(), 3);
    EXPECT_EQ(classification->createNewClass()->getId(), 5);
    EXPECT_EQ(classification->getClassCount(), 6);
    EXPECT_EQ(classification->getClass(largest)->getBeatIds(), (std::vector<std::int32_t>{5}));
}

// The largest file the 20 beats can make: every beat held by two classes of its own, besides the
// deleted and the default class. One class more is no class file of this study.
TEST_F(TRawFileBeatClassificationTest, ClassesWithoutMembersOpenWhateverTheBeatCount) {
    // Empty classes are no damage: more classes than beats is a file the study can have written.
    std::string classes = record(-1, "%U", {}) + record(0, "%U", {});
    // Five times as many classes as beats, none with a member. The records -1 and 0 are not part
    // of the count of 100.
    for (std::int32_t id = 1; id <= 100; ++id) classes += record(id, "%N", {});
    writeFile(path(), classes);
    EXPECT_EQ(open()->getClassCount(), 100);
}

TEST_F(TRawFileBeatClassificationTest, HugeFileIsRefusedBeforeItIsRead) {
    writeFile(path(), record(-1, "%U", {}));
    constexpr std::uint64_t sixGigabytes = 6ull << 30;
    // A hole: the file takes no disk, and reading it whole would take 6 GB of memory.
    zazudi::platform::BinaryFile(path(), zazudi::platform::BinaryFile::Mode::OpenExisting).truncate(sixGigabytes);
    // Stays empty if open() doesn't throw, so the search for the size below then fails the test.
    std::string detail;
    try {
        open();
    } catch (const zazudi::platform::ZazudiError& error) {
        EXPECT_STREQ(error.what(), "error reading file");
        detail = error.detail();
    }
    EXPECT_NE(detail.find(std::to_string(sixGigabytes) + " bytes"), std::string::npos) << detail;
    EXPECT_EQ(std::filesystem::file_size(path()), sixGigabytes);
}

// The class file is bounded by the beats of its study: a class of its own for every beat and
// 1,000 more besides the default and the deleted class, every beat listed twice. Here, for the
// fixture's 20 beats, 1,022 records and 40 members.
struct ClassFileBoundCase {
    const char* name;
    std::uint64_t bytesPastTheLimit;  // 0: a file of exactly the largest size
    std::uint64_t sparseBytes;        // a hole of that size instead, when not 0
};

class ClassFileBound : public TRawFileBeatClassificationTest,
                       public ::testing::WithParamInterface<ClassFileBoundCase> {
protected:
    // The largest file the beats allow, each record whole.
    static std::string fileAtTheLimit() {
        std::vector<std::int32_t> everyBeat(20);
        for (std::int32_t i = 0; i < 20; ++i) everyBeat[static_cast<std::size_t>(i)] = i;
        std::string classes = record(-1, "%U", {}) + record(0, "%U", {});
        // Takes off the deleted and the default class, which are written just above: 1,022 - 2 =
        // 1,020 numbered classes.
        const auto numbered = static_cast<std::int32_t>(mostClasses(20) - 2);
        // Classes 1 and 2 both list all 20 beats, which gives the 40 members; the other classes
        // are empty.
        for (std::int32_t id = 1; id <= numbered; ++id) classes += record(id, "%N", id <= 2 ? everyBeat : std::vector<std::int32_t>{});
        return classes;
    }
};

TEST_P(ClassFileBound, RefusesBeyondWhatTheBeatsCanHoldBeforeReading) {
    const ClassFileBoundCase& row = GetParam();
    const std::string limit = fileAtTheLimit();
    // 1,022 * 2,132 + 40 * 4 = 2,179,064 bytes. Checked first, because the cases below and the
    // expected error text build on this size.
    ASSERT_EQ(limit.size(), mostClasses(20) * emptyRecordBytes + 2 * 20 * 4);
    if (row.sparseBytes != 0) {
        zazudi::test::writeSparseFile(path(), row.sparseBytes, record(-1, "%U", {}));
    } else {
        writeFile(path(), limit + std::string(row.bytesPastTheLimit, '\0'));
    }
    // Starts after the test's own large string is built and written, so that the measurement
    // covers the opening.
    const zazudi::test::PeakMemory memory;
    const auto start = std::chrono::steady_clock::now();
    // The largest size itself must still open; one byte more is refused.
    if (row.bytesPastTheLimit == 0 && row.sparseBytes == 0) {
        EXPECT_EQ(open()->getClassCount(), static_cast<std::int32_t>(mostClasses(20) - 2));
    } else {
        try {
            open();
            // Reached only when open() didn't throw; without it a file wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << "the file was taken";
        } catch (const zazudi::platform::ZazudiError& error) {
            EXPECT_STREQ(error.what(), "error reading file");
            EXPECT_NE(error.detail().find(path().string()), std::string::npos) << error.detail();
            // The message has to name the limit worked out from the beats, which shows that the
            // file was refused for its size and not for a damaged record.
            EXPECT_NE(error.detail().find("more than the " + std::to_string(limit.size())), std::string::npos)
                << error.detail();
        }
    }
    // About 34 MB for this limit. Opening the largest file fits in it, while reading the 1.26 GB
    // file whole would not.
    EXPECT_LT(memory.grownBytes(), 8 * limit.size() + (16u << 20));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ClassFileBound,
                         ::testing::Values(ClassFileBoundCase{"AtTheLimit", 0, 0},
                                           ClassFileBoundCase{"OneBytePast", 1, 0},
                                           ClassFileBoundCase{"SparseOf1_26GB", 0, 1'260'000'000}),
                         [](const auto& info) { return std::string(info.param.name); });
