/*
 * Writes zip archives through a temporary file in the archive's folder while a link or a file
 * already stands under the temporary's name, and checks that what stands there is left as it was.
 * Each test plants its case, notes the state, writes, and compares the state afterwards. Two tests
 * drive the output file directly with suffixes of their choice, so that the name clash is certain;
 * the third goes through the study archive writer.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include <deque>
#include <fstream>
#include <iterator>

#include "TestSupport.h"
#include "database/StudyArchive.h"
#include "database/ZipOutputFile.h"

using namespace zazudi;
using namespace zazudi::database;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// What someone sharing the archive's folder leaves under the temporary name before the archive is
// written.
struct PlantedCase {
    const char* name;
    enum { LinkToFile, DanglingLink, RegularFile } kind;
};

void PrintTo(const PlantedCase& row, std::ostream* out) { *out << row.name; }

class PlantedTemporary : public ::testing::TestWithParam<PlantedCase> {
protected:
    // Plants the kind of the case under that name; the file it must not touch is victim().
    void plant(const fs::path& at) const {
        switch (GetParam().kind) {
        case PlantedCase::LinkToFile:
            writeText(victim(), "victim");
            fs::create_symlink(victim(), at);
            break;
        // The victim does not exist in this case; writing through the link would create it, and
        // plantedState() would change.
        case PlantedCase::DanglingLink: fs::create_symlink(victim(), at); break;
        case PlantedCase::RegularFile: writeText(at, "planted"); break;
        }
    }
    // The state of what was planted: a link's target, or the planted file.
    std::string plantedState(const fs::path& at) const {
        if (GetParam().kind == PlantedCase::RegularFile) return contentOf(at);
        // For a link this reads the target and not the link, so a removed link would go unnoticed
        // here; the tests ask symlink_status() for that.
        return fs::exists(victim()) ? contentOf(victim()) : "<none>";
    }
    fs::path victim() const { return folder_ / "victim"; }
    fs::path archive() const { return folder_ / "archivo.zip"; }

    // Writes a one-entry archive through the output file, trying the suffixes in turn; the result
    // of zip_close.
    int writeArchive(std::deque<std::string> suffixes) const {
        zip_error_t error;
        zip_error_init(&error);
        // The last suffix stays in the queue and is given again on each further try: {"1", "2"}
        // gives 1, 2, 2, and {"1"} gives 1 each time.
        zip_source_t* output = makeZipOutputFile(archive(), &error, [&suffixes] {
            std::string next = suffixes.front();
            if (suffixes.size() > 1) suffixes.pop_front();
            return next;
        });
        zip_error_fini(&error);
        if (!output) return -1;
        zip_t* zip = zip_open_from_source(output, ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        if (!zip) {
            // The archive owns the source only once it has been opened; after a failure the source
            // is still the caller's to free.
            zip_source_free(output);
            return -1;
        }
        // libzip does not copy this buffer and reads it in zip_close, so it has to outlive the
        // call that adds it. The size leaves out the terminating zero: eight bytes.
        static const char kBytes[] = "00000001";
        zip_file_add(zip, "00000001.study", zip_source_buffer(zip, kBytes, sizeof kBytes - 1, 0), 0);
        const int result = zip_close(zip);
        // After a failed zip_close the handle is still open and has to be discarded.
        if (result != 0) zip_discard(zip);
        return result;
    }

    test::TempFolder folder_;
};

} // namespace

TEST_P(PlantedTemporary, IsNeitherFollowedNorRemovedAndTheNextNameIsTaken) {
    const fs::path planted = folder_ / ".archivo.zip.tmp1";
    plant(planted);
    const std::string before = plantedState(planted);

    // Suffix 1 leads to the planted name, so the archive can only be written under suffix 2.
    ASSERT_EQ(writeArchive({"1", "2"}), 0);

    EXPECT_EQ(plantedState(planted), before);
    // symlink_status() looks at the link itself; exists() follows it and would report a dangling
    // link as missing.
    EXPECT_TRUE(fs::symlink_status(planted).type() != fs::file_type::not_found) << "what was planted stays";
    EXPECT_FALSE(fs::exists(folder_ / ".archivo.zip.tmp2")) << "the temporary file took the archive's place";
    StudyArchiveReader reader(archive());
    EXPECT_TRUE(reader.extract("00000001.study", folder_ / "extracted"));
    EXPECT_EQ(contentOf(folder_ / "extracted"), "00000001");
}

TEST_P(PlantedTemporary, UnderEveryNameRefusesTheArchiveAndTouchesNothing) {
    const fs::path planted = folder_ / ".archivo.zip.tmp1";
    plant(planted);
    const std::string before = plantedState(planted);

    EXPECT_NE(writeArchive({"1"}), 0);

    EXPECT_EQ(plantedState(planted), before);
    EXPECT_TRUE(fs::symlink_status(planted).type() != fs::file_type::not_found);
    EXPECT_FALSE(fs::exists(archive()));
}

// The name the writer once used for every archive: a link left there is never written through.
TEST_P(PlantedTemporary, AtTheFormerFixedNameIsNotFollowedByTheStudyArchive) {
    const fs::path planted = folder_ / ".archivo.zip.tmp";
    plant(planted);
    const std::string before = plantedState(planted);
    writeText(folder_ / "00000001.study", "<zazudiStudy/>");

    // The {1} is the study number that the archive's comment carries as StudyID=1.
    writeStudyArchive(archive(), {{"00000001.study", folder_ / "00000001.study"}}, {1}, nullptr);

    EXPECT_EQ(plantedState(planted), before);
    StudyArchiveReader reader(archive());
    EXPECT_EQ(reader.comment(), "[zazudiArchive]\nStudyID=1\n");
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PlantedTemporary,
    ::testing::Values(PlantedCase{"LinkToAFile", PlantedCase::LinkToFile},
                      PlantedCase{"DanglingLink", PlantedCase::DanglingLink},
                      PlantedCase{"RegularFile", PlantedCase::RegularFile}),
    [](const ::testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.name); });
