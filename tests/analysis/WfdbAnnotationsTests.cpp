/*
 * Checks the reader of WFDB annotation files, first on small files built word by word, then on a
 * long record from the nsr2db database. An annotation stores its distance from the previous one,
 * so the expected sample numbers are running sums.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "TestSupport.h"
#include "WfdbAnnotations.h"

using namespace zazudi;

namespace {

// Words are written low byte first, whatever the byte order of the machine.
void writeWords(const std::filesystem::path& file, const std::vector<unsigned>& words) {
    std::ofstream out(file, std::ios::binary);
    for (unsigned w : words) {
        out.put(static_cast<char>(w & 0xFF));
        out.put(static_cast<char>((w >> 8) & 0xFF));
    }
}

// The low ten bits hold the ticks, so they must not exceed 1023; a longer gap needs a skip, code
// 59.
unsigned annotation(int code, unsigned ticks) { return (static_cast<unsigned>(code) << 10) | ticks; }

} // namespace

TEST(WfdbAnnotations, ReadsIncrementsSkipsAndAuxiliaryTexts) {
    test::TempFolder folder;
    const auto file = folder / "r.atr";
    // The skip's high word comes first, so 1, 0 means 65536. Codes 59, 60 and 63 yield no
    // annotation of their own, which leaves three.
    writeWords(file, {annotation(1, 100), annotation(63, 3), 0x4241, 0x0043,  // aux "ABC" padded
                      annotation(59, 0), 0x0001, 0x0000,                      // skip 65536 ticks
                      annotation(5, 10), annotation(60, 2), annotation(1, 1023), 0});
    const auto annotations = test::readWfdbAnnotations(file);
    ASSERT_EQ(annotations.size(), 3u);
    EXPECT_EQ(annotations[0].sample, 100);
    EXPECT_EQ(annotations[1].sample, 100 + 65536 + 10);
    EXPECT_EQ(annotations[1].code, 5);
    EXPECT_EQ(annotations[2].sample, 100 + 65536 + 10 + 1023);

    // The skip needs two words but the file ends after one.
    writeWords(file, {annotation(1, 5), annotation(59, 0), 0x0001});
    EXPECT_THROW(test::readWfdbAnnotations(file), std::runtime_error);
}

TEST(WfdbAnnotations, ReadsTheNsr2dbDay) {
    const auto record = test::nsr2dbRecord("nsr001");
    ASSERT_TRUE(std::filesystem::exists(record.string() + ".ecg")) << "no nsr2db record at " << record;
    EXPECT_EQ(test::wfdbRecordRate(record.string() + ".hea"), 128.0);
    const auto annotations = test::readWfdbAnnotations(record.string() + ".ecg");
    std::map<int, int> codes;
    for (const auto& a : annotations) ++codes[a.code];
    // As the shared tools' own reader counts them.
    EXPECT_EQ(annotations.size(), 106835u);
    // These four counts add up to 106835, so no other code occurs.
    EXPECT_EQ(codes[1], 106379);
    EXPECT_EQ(codes[5], 68);
    EXPECT_EQ(codes[8], 13);
    EXPECT_EQ(codes[14], 375);
    EXPECT_EQ(annotations.front().sample, 28902);
    EXPECT_EQ(annotations.back().sample, 10392491);
}
