/*
 * Checks the binary layout of file fields in three ways: writing them, reading them back and
 * comparing them with stored bytes. The writer appends fields without any tag, so the reader and
 * the matcher must be called with the same kinds, widths and order. The expected bytes are spelled
 * out once, and later tests compare the classes with each other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LittleEndian.h"

using namespace zazudi::platform;

TEST(LittleEndian, FieldsAreWrittenLowByteFirst) {
    ByteWriter writer;
    writer.int16(-2);
    writer.int32(0x01020304);
    writer.float32(1.0f);
    writer.float64(-2.5);
    // The length 18 (2 + 4 + 4 + 8) must be given, because the text holds zero bytes and a plain C
    // string would end at the first one. -2 is 0xFFFE, hence FE before FF.
    EXPECT_EQ(writer.bytes(), std::string("\xFE\xFF" "\x04\x03\x02\x01" "\x00\x00\x80\x3F"
                                          "\x00\x00\x00\x00\x00\x00\x04\xC0", 18));
}

TEST(LittleEndian, RunsOfValuesAreWrittenAsTheValuesOneByOne) {
    const std::vector<double> doubles = {-2.5, 0.1, 1e300};
    const std::vector<std::int32_t> ints = {0x01020304, -1};
    ByteWriter oneByOne;
    // One leading byte puts the runs that follow at an odd offset, so they must not depend on
    // alignment.
    oneByOne.int8(7);
    for (const double value : doubles) oneByOne.float64(value);
    for (const std::int32_t value : ints) oneByOne.int32(value);
    ByteWriter runs;
    runs.reserve(64);
    runs.int8(7);
    runs.float64s(doubles);
    runs.int32s(ints);
    // An empty run adds nothing, not even a count.
    runs.float64s({});
    EXPECT_EQ(runs.bytes(), oneByOne.bytes());
}

TEST(LittleEndian, ReaderReadsBackWhatTheWriterWrote) {
    ByteWriter writer;
    writer.int16(-32768);
    writer.int32(-123456789);
    writer.uint32(0xFFFFFFFFu);
    writer.int64(-1234567890123LL);
    writer.float32(3.25f);
    writer.float64(0.1);
    writer.fixedText("Peña", 10);
    const std::string bytes = writer.take();

    ByteReader reader(bytes, "wrong file version");
    EXPECT_EQ(reader.int16(), -32768);
    EXPECT_EQ(reader.int32(), -123456789);
    EXPECT_EQ(reader.uint32(), 0xFFFFFFFFu);
    EXPECT_EQ(reader.int64(), -1234567890123LL);
    EXPECT_EQ(reader.float32(), 3.25f);
    EXPECT_EQ(reader.float64(), 0.1);
    // The width must equal the one written; the reader drops the filler behind the text.
    EXPECT_EQ(reader.fixedText(10), "Peña");
    EXPECT_TRUE(reader.atEnd());
}

TEST(LittleEndian, ReadingPastTheEndThrowsTheGivenText) {
    const std::string bytes("\x01\x02\x03", 3);
    ByteReader reader(bytes, "error reading file");
    // The low byte comes first: 0x01 + 0x02 * 256 = 0x0201. One byte is then left, too few for the
    // next two-byte read.
    EXPECT_EQ(reader.int16(), 0x0201);
    try {
        reader.int16();
        // Without this line the test would pass when nothing is thrown.
        FAIL() << "expected an error";
    } catch (const ZazudiError& error) {
        EXPECT_STREQ(error.what(), "error reading file");
    }
}

namespace {

// A record's fields of every kind the matcher compares.
struct Fields {
    std::int32_t id = 7;
    std::string label = "Peña";
    std::vector<std::int32_t> members = {1, -2, 300000};
    std::vector<double> values = {0.1, -2.5};
    double sum = 1e300;
    std::size_t zeros = 5;

    // A template lets the same calls drive ByteWriter and ByteMatcher, so both see the fields in
    // one order. A new field needs a line here and a changed copy in the test below.
    template <typename Sink>
    void to(Sink& sink) const {
        sink.int32(id);
        sink.fixedText(label, 8);
        sink.int32s(members);
        sink.float64s(values);
        sink.float64(sum);
        sink.zeros(zeros);
    }
};

} // namespace

// The matcher says whether a writer given the same fields would write the bytes again: it does for
// the very fields, and not for any field changed, a field that runs past the end or bytes left over.
TEST(LittleEndian, MatcherTellsWhetherTheFieldsWouldBeWrittenAgain) {
    const Fields original;
    ByteWriter writer;
    original.to(writer);
    const std::string bytes = writer.take();
    const auto matches = [&](const Fields& fields, std::string_view stored) {
        ByteMatcher matcher(stored);
        // Mismatches do not stop the calls; the verdict is asked for once, after the last field.
        fields.to(matcher);
        return matcher.matchesAll();
    };
    EXPECT_TRUE(matches(original, bytes));
    // Empty runs (a class without members) match empty runs.
    Fields empty = original;
    empty.members = std::vector<std::int32_t>();
    empty.values = std::vector<double>();
    ByteWriter emptyWriter;
    empty.to(emptyWriter);
    EXPECT_TRUE(matches(empty, emptyWriter.bytes()));
    // One copy for each of the six fields, each differing in that field alone, so a failure names
    // the field that was not compared.
    std::vector<Fields> changed(6, original);
    changed[0].id = 8;
    changed[1].label = "Pena";
    changed[2].members.back() = 300001;
    // Differs from 0.1 only in the last few bits, so a comparison with a tolerance would wrongly
    // accept it.
    changed[3].values.front() = 0.1000000000000001;
    changed[4].sum = -1e300;
    changed[5].zeros = 6;
    for (std::size_t i = 0; i < changed.size(); ++i) EXPECT_FALSE(matches(changed[i], bytes)) << "field " << i;
    EXPECT_FALSE(matches(original, bytes.substr(0, bytes.size() - 1)));
    EXPECT_FALSE(matches(original, bytes + '\0'));
    std::string stray = bytes;
    // The last five bytes are the zeros field, so this puts a 1 among them: their content must be
    // compared, not just their number.
    stray[bytes.size() - 2] = '\x01';
    EXPECT_FALSE(matches(original, stray));
}
