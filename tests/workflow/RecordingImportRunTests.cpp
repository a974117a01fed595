// The ends of a recording-file import, one row each, over a recording file the repository's
// converter makes from the demonstration record (cut to a few seconds), with headless dialogs:
// what each end leaves in the database, the boxes shown and the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <utility>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptedPrompts.h"
#include "ScriptedRoad.h"
#include "TestLog.h"
#include "WorkflowTestSupport.h"
#include "database/StudyFiles.h"
#include "signal/TSignal.h"
#include "workflow/RecordingImportRun.h"
#include "workflow/RecordingInput.h"

namespace zazudi::workflow {
namespace {

using platform::MessageButton;

constexpr std::size_t kHeaderBytes = 4096;
// 4320 frames, which take 12960 bytes at 3 bytes a frame.
constexpr std::size_t kFrames = 360 * 12;  // twelve seconds of the 360 Hz record
// Also used as a marker: rows with exactly this message get two further checks, that the box names
// the file and that the log gains one refusal.
constexpr const char* kRefused = "Error al crear estudio: Los datos del estudio seleccionado no son válidos";
constexpr const char* kTooShort = "Error al crear estudio: La grabación ";
// Compared as a whole text and counted, unlike the row messages, which only have to begin a box.
constexpr const char* kStartWarning =
    "Advertencia: La fecha/hora de la grabación no es válida.\nDeberá ingresarla manualmente una vez que haya importado el estudio.";

// The converter's recording of the demonstration record. Each case runs in a process of its own:
// the first to find none in the build folder makes it (under a name of its own, then renamed, so
// that cases running side by side never read half a file); the others read it.
const std::string& convertedRecording() {
    // Filled once per process. A failed conversion is remembered as an empty string, which the
    // test turns into a fatal failure.
    static const std::string bytes = [] {
        const std::filesystem::path kept = std::filesystem::path(ZAZUDI_CONVERTED_DIR) / "101.ecg";
        // A kept file is reused as it is, so after a change to the converter or the record it has
        // to be deleted for the change to show.
        if (!std::filesystem::exists(kept)) {
            std::filesystem::create_directories(kept.parent_path());
            const std::filesystem::path made = kept.parent_path() / ("101." + std::to_string(::getpid()) + ".tmp");
            // Each path is quoted so that a folder with spaces in its name stays one argument.
            const std::string command = std::string("\"") + ZAZUDI_PYTHON + "\" \"" + ZAZUDI_SOURCE_DIR +
                                        "/tools/wfdb2ecg.py\" \"" + ZAZUDI_SOURCE_DIR + "/data/demo/101\" \"" +
                                        made.string() + "\"";
            if (std::system(command.c_str()) != 0) return std::string();
            std::filesystem::rename(made, kept);
        }
        std::ifstream in(kept, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

using Edits = std::vector<std::pair<std::string, std::string>>;

// The converted recording with texts of its header replaced and the samples cut to `frames`.
std::string recording(const Edits& edits, std::size_t frames) {
    // The caller must have checked that this is not empty: taking the samples from byte 4096 of a
    // shorter string throws out_of_range.
    const std::string& whole = convertedRecording();
    std::string header = whole.substr(0, kHeaderBytes);
    for (const auto& [from, to] : edits) {
        // Only the first occurrence is replaced. A text that is not found fails the test, since
        // otherwise the row would run on an unedited header without notice.
        const std::size_t at = header.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) header.replace(at, from.size(), to);
    }
    // Edits may change the length, but the samples must still start at byte 4096. NoEcgElement
    // shortens the header by 4 bytes (5 to 4, then 6 to 3), which are filled with zeros here;
    // RateNegative makes it one byte longer, and the last byte is cut off.
    header.resize(kHeaderBytes, '\0');
    return header + whole.substr(kHeaderBytes, frames * 3);
}

// The defaults describe an unedited recording that is acquired in full, so a row names only what
// differs. Designated initializers have to follow the order of the fields.
struct ImportRow {
    const char* name;
    Edits edits = {};  // of the header
    std::vector<MessageButton> answers = {};
    bool completeAcquisition = true;
    bool acquisitionFails = false;
    DialogResult preProcessing = DialogResult::ok;
    DialogResult processing = DialogResult::ok;
    bool tickPacemaker = false;
    // What is left.
    int status = -1;  // of the one study; -1: no study and no patient
    const char* message = "";  // a box shown begins with this; empty: none looked for
    // The date in the unedited header; rows that edit the date set their own expectation.
    const char* recordingStart = "20000101000000";
    bool warned = false;
    bool pacemaker = false;
    std::size_t frames = kFrames;
};

std::vector<ImportRow> rows() {
    const std::vector<MessageButton> no{MessageButton::No};
    const std::vector<MessageButton> yes{MessageButton::Yes};
    std::vector<ImportRow> r;
    // Replacing the two tags turns the element into an XML comment, which leaves the header
    // without it.
    r.push_back({.name = "NoEcgElement", .edits = {{"<ecg>", "<!--"}, {"</ecg>", "-->"}}, .message = kRefused});
    r.push_back({.name = "RateNotANumber", .edits = {{"<samplingRate>360", "<samplingRate>abc"}}, .message = kRefused});
    r.push_back({.name = "RateNegative", .edits = {{"<samplingRate>360", "<samplingRate>-360"}}, .message = kRefused});
    r.push_back({.name = "NoChannel", .edits = {{"<channels>3", "<channels>0"}}, .message = kRefused});
    r.push_back({.name = "NineChannels", .edits = {{"<channels>3", "<channels>9"}}, .message = kRefused});
    r.push_back({.name = "HeaderNotXml", .edits = {{"</zazudiFile>", "</zazudi>"}}, .message = kRefused});
    // An impossible date does not refuse the file: the study is made with 20010101000000 as its
    // start and the warning is shown. The No declines processing, so the study stays acquired.
    r.push_back({.name = "ThirtiethOfFebruary", .edits = {{"<recordingDateTime>20000101000000", "<recordingDateTime>20000230000000"}}, .answers = no, .status = database::ACQUIRED_STUDY,
                 .recordingStart = "20010101000000", .warned = true});
    // Hour 24 counts as invalid too; it is not read as midnight of the following day.
    r.push_back({.name = "HourTwentyFour", .edits = {{"<recordingDateTime>20000101000000", "<recordingDateTime>20000101240000"}}, .answers = no, .status = database::ACQUIRED_STUDY,
                 .recordingStart = "20010101000000", .warned = true});
    r.push_back({.name = "LeapDay", .edits = {{"<recordingDateTime>20000101000000", "<recordingDateTime>20240229120000"}}, .answers = no, .status = database::ACQUIRED_STUDY,
                 .recordingStart = "20240229120000"});
    // A recording without samples, or too short to analyse, makes no study.
    r.push_back({.name = "HeaderOnly", .message = kTooShort, .frames = 0});
    // 3240 frames are refused while the default 4320 are accepted, so the shortest length allowed
    // lies between nine and twelve seconds.
    r.push_back({.name = "NineSeconds", .message = kTooShort, .frames = 360 * 9});
    r.push_back({.name = "AcquisitionCancelled", .completeAcquisition = false,
                 .message = "La adquisición no fue completada. Deberá re-importar el estudio en otro momento."});
    r.push_back({.name = "AcquisitionFails", .acquisitionFails = true, .message = "Error al crear estudio: error al leer el archivo (la grabación se cortó)"});
    r.push_back({.name = "PreProcessingCancelled", .answers = yes, .preProcessing = DialogResult::cancel,
                 .status = database::ACQUIRED_STUDY,
                 .message = "El procesamiento no fue completado. Deberá re-procesar el ECG en otro momento. "});
    // Pre-processing is accepted here, yet the status stays acquired: that takes a finished
    // processing, or a Yes after cancelling it, to change.
    r.push_back({.name = "ProcessingCancelledNotContinued", .answers = {MessageButton::Yes, MessageButton::No},
                 .processing = DialogResult::cancel, .status = database::ACQUIRED_STUDY});
    r.push_back({.name = "PacemakerSavedAndContinued", .answers = yes, .tickPacemaker = true,
                 .status = database::PROCESSED_STUDY, .pacemaker = true});
    // The second Yes continues after the cancelled processing. The pacemaker mark must be stored
    // even though the pre-processing itself is ignored.
    r.push_back({.name = "PacemakerIgnoredAndContinued", .answers = {MessageButton::Yes, MessageButton::Yes},
                 .preProcessing = DialogResult::ignore, .processing = DialogResult::cancel, .tickPacemaker = true,
                 .status = database::PROCESSED_STUDY, .pacemaker = true});
    return r;
}

// The refusals logged so far, each with the file and the reason after the refusal's text.
int refusalsInTheLog() {
    // The logged line begins with the title given to RecordingImportRun and a dot, so this text
    // and the title passed in the test must change together. The " (" at the end limits the count
    // to lines that go on with the details.
    const std::string refusal = std::string("Importar Estudio.") + kRefused + " (";
    int n = 0;
    for (const std::string& line : test::loggedTexts()) n += line.rfind(refusal, 0) == 0 ? 1 : 0;
    return n;
}

class RecordingImportEnd : public testing::TestWithParam<ImportRow> {
protected:
    test::WorkflowDatabase db_;
    test::TempFolder folder_;
};

// Writes the edited recording to a file, imports it once with scripted answers, then checks the
// boxes and the log for each row, and the stored study only for rows that expect one.
TEST_P(RecordingImportEnd, LeavesWhatItsEndPromises) {
    const ImportRow& row = GetParam();
    // Has to come before recording(), which cannot cut up an empty string.
    ASSERT_FALSE(convertedRecording().empty()) << "the converter gave no recording";
    const std::filesystem::path file = folder_ / "101.ecg";
    const std::string bytes = recording(row.edits, row.frames);
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before the import opens the file.
    std::ofstream(file, std::ios::binary) << bytes;

    auto prompts = std::make_shared<test::ScriptedPrompts>();
    for (const MessageButton answer : row.answers) prompts->answer(answer);
    test::ScriptedRoadDialogs dialogs;
    dialogs.completeAcquisition = row.completeAcquisition;
    dialogs.acquisitionThrows = row.acquisitionFails;
    dialogs.preProcessResult = row.preProcessing;
    dialogs.processResult = row.processing;
    // Plays the user ticking the pacemaker during pre-processing. The dialog's result is set
    // separately, so a row can tick it and still ignore the pre-processing.
    if (row.tickPacemaker) dialogs.preProcessChoices = [](study::TZazudiStudy& study) { study.signal->setPacemaker(true); };
    const int refusalsLogged = refusalsInTheLog();
    {
        test::FakeWindowHost host(db_.database());
        {
            const platform::ScopedPrompts scoped(prompts);
            RecordingImportRun(db_.database(), dialogs, host, "Importar Estudio").importRecording(file);
        }
        // An import leaves no window open, even when it ends with a processed study.
        EXPECT_TRUE(host.windows.empty());
        EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
    }
    EXPECT_EQ(prompts->answersLeft(), 0u);
    EXPECT_FALSE(db_.database().isStudyOpen(1));
    const std::vector<std::string> shown = prompts->messages();
    if (*row.message) {
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&row](const std::string& box) { return box.rfind(row.message, 0) == 0; }))
            << row.message;
    }
    // A refused file is named in the box, with why, not only in the log.
    if (std::string_view(row.message) == kRefused) {
        // Looks for a line that starts with the full path followed by a colon and a space, so the
        // path alone, without room for a reason, is not enough.
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&file](const std::string& box) {
            return box.find("\n" + file.string() + ": ") != std::string::npos;
        })) << "the refused file is not named";
    }
    EXPECT_EQ(std::count(shown.begin(), shown.end(), kStartWarning), row.warned ? 1 : 0);
    // Only the growth counts, as earlier lines may be in the log. Recordings that are too short
    // must add none, because their message is a different one.
    EXPECT_EQ(refusalsInTheLog() - refusalsLogged,
              std::string_view(row.message) == kRefused ? 1 : 0);

    const int expected = row.status < 0 ? 0 : 1;
    EXPECT_EQ(static_cast<int>(db_.studies().size()), expected);
    EXPECT_EQ(db_.patientCount(), expected);
    // An import that ends without a study must not leave its copied recording behind either.
    EXPECT_EQ(database::filesWithExtension(db_.dataFolder(), ".ecg").size(), static_cast<std::size_t>(expected));
    if (row.status < 0) return;

    study::TZazudiStudy* stored = db_.database().openStudy(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->status, row.status);
    EXPECT_EQ(stored->patientID, 1);
    EXPECT_EQ(stored->recordingDateTime, row.recordingStart);
    EXPECT_EQ(stored->properties["patient/surname"], "101");
    EXPECT_EQ(stored->deviceProperties["version"], "3");
    EXPECT_EQ(stored->signal->getPacemaker(), row.pacemaker);
    // Read before closeStudy, since the study pointer is not to be used afterwards.
    const int samples = stored->signal->getSampleCount();
    db_.database().closeStudy(stored);
    // Accepted pre-processing may replace the recording, so those rows are left out. Rows that
    // answer No keep the default ok and are skipped as well, which leaves PreProcessingCancelled
    // as the row compared here.
    if (row.status == database::ACQUIRED_STUDY && row.preProcessing != DialogResult::ok) {
        EXPECT_EQ(samples, static_cast<int>(row.frames));
        // The acquired recording is the file's samples, byte for byte.
        const std::vector<signed char> frames = test::recordingFrames(database::studyFilePath(db_.dataFolder(), 1, ".ecg"));
        // bytes is the file as edited and cut, so what follows its header is exactly frames * 3
        // bytes, 12960 for the default length.
        EXPECT_EQ(std::string(frames.begin(), frames.end()), bytes.substr(kHeaderBytes));
    }
}

// rows() is called to generate the tests, outside the fixture, so it cannot use the database or
// the folder.
INSTANTIATE_TEST_SUITE_P(Ends, RecordingImportEnd, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<ImportRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::workflow
