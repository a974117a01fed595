// The patient event download and the card clearing over a card folder of their own: what reaches
// the study's event list, what is left of the card, and what the user is told.
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "InstalledFileFaultHook.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "WorkflowTestSupport.h"
#include "acquisition/RecorderCard.h"
#include "acquisition/TFormClearRecorder.h"
#include "acquisition/TFormDumpRecorderEvents.h"
#include "platform/FileFaults.h"
#include "platform/FileIO.h"
#include "platform/LittleEndian.h"
#include "platform/RemovableDrives.h"
#include "platform/Translator.h"
#include "signal/TMemoryCardZazudiDevice.h"
#include "study/TZazudiEventList.h"

namespace zazudi {
namespace {

namespace fs = std::filesystem;
using acquisition::kConnectionKey;
using platform::MessageKind;
using signal::TMemoryCardZazudiDevice;

// All 32 bits are set, so an empty entry also has bit 31 set; writeCard puts it in the table slots
// that get no event.
constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
constexpr const char* kDownloaded = "Los eventos del paciente fueron descargados: 3 eventos.";
constexpr const char* kNotDownloaded = "Los eventos del paciente NO pudieron ser descargados.";
constexpr const char* kErased = "La tarjeta SD fue borrada.";
constexpr const char* kNotErased = "La tarjeta SD NO pudo ser borrada.";
constexpr const char* kNoCard = "No se encontró ningún dispositivo removible o tarjeta de memoria con grabación Zazudi.";

// Makes the removal of a file fail, as a card pulled or write-protected would.
class RemovalFault : public platform::IFileFaultHook {
public:
    // A nonzero errno makes the operation fail; 0 lets it go on. Only removals fail here, so the
    // card can still be searched for and found.
    int beforeOperation(platform::FileOperation operation) override {
        return operation == platform::FileOperation::Remove ? EIO : 0;
    }
};

// Notes the files that were replaced, so that a save can be seen.
class RenameWatch : public platform::IFileFaultHook {
public:
    int beforeOperation(platform::FileOperation) override { return 0; }
    // Nothing is made to fail. A rename is the step that puts a new file in place of the old one,
    // so an empty list after a run means that nothing was saved in it.
    int beforeFileOperation(platform::FileOperation operation, const fs::path& file) override {
        if (operation == platform::FileOperation::Rename) renamed.push_back(file);
        return 0;
    }
    std::vector<fs::path> renamed;
};

class RecorderCardTest : public ::testing::Test {
protected:
    // The drive list names the card folder before the body creates it, so the folder has to exist
    // by the time a test looks for a card. It starts empty: a test without writeCard is a test
    // without a card.
    RecorderCardTest()
        : previousDrives_(platform::setRemovableDrives(
              std::make_shared<platform::FixedRemovableDrives>(std::vector<fs::path>{folder_ / "card"}))),
          previousPrompts_(platform::setPrompts(prompts_)) {
        fs::create_directories(folder_ / "card");
        study_ = &db_.createStudy(250, 10, [](int, int) { return static_cast<signed char>(0); });
    }
    // Puts back the prompts and drives that the constructor replaced, so that the next test does
    // not see this fixture's.
    ~RecorderCardTest() override {
        platform::setPrompts(previousPrompts_);
        platform::setRemovableDrives(previousDrives_);
    }

    // A card as the recorder writes it at 250 Hz, with the event entries given and one second of
    // frames.
    fs::path writeCard(const std::vector<std::uint32_t>& events) {
        // The header is zeros up to the data offset. Each replace below puts in as many characters
        // as it takes out, so the table and the frames stay at their offsets.
        std::string file(TMemoryCardZazudiDevice::kDataOffset, '\0');
        file.replace(0, 1, "3");
        file.replace(4, 3, "250");
        file.replace(10, 1, "3");
        file.replace(26, 3, "4.0");
        // Each slot is written, also those past the given events: a slot left at zero would read
        // as a patient's mark at sample 0. Slot i lies 4 * i bytes into the table, so the third
        // entry is at +8. Events beyond kEventCount are dropped.
        for (int i = 0; i < TMemoryCardZazudiDevice::kEventCount; ++i) {
            const auto index = static_cast<std::size_t>(i);
            platform::putUInt32(file.data() + TMemoryCardZazudiDevice::kEventTableOffset + 4 * i,
                                index < events.size() ? events[index] : kEmpty);
        }
        // 250 frames of three bytes, 750 zero bytes.
        file.append(3 * 250, '\0');
        const fs::path card = cardFile();
        platform::replaceFileAtomically(card, file);
        return card;
    }
    fs::path cardFile() const { return folder_ / "card" / TMemoryCardZazudiDevice::kCardFileName; }

    struct Told {
        MessageKind kind;
        std::string text;
        bool operator==(const Told&) const = default;
        // GoogleTest finds this by argument lookup and prints the kind and text when a comparison
        // fails, instead of raw bytes.
        friend void PrintTo(const Told& told, std::ostream* out) {
            *out << static_cast<int>(told.kind) << " \"" << told.text << '"';
        }
    };
    // Keeps the order in which the messages were given, so one comparison with an expected list
    // checks their number, order, kind and text.
    std::vector<Told> told() const {
        std::vector<Told> out;
        for (const auto& asked : prompts_->asked()) out.push_back({asked.messageKind, asked.text});
        return out;
    }

    // The order of these members matters: the constructor's initializers use folder_ and prompts_
    // to fill previousDrives_ and previousPrompts_, so those two have to be declared first.
    test::TempFolder folder_;
    test::WorkflowDatabase db_;
    std::shared_ptr<test::ScriptedPrompts> prompts_ = std::make_shared<test::ScriptedPrompts>();
    std::shared_ptr<const platform::RemovableDrives> previousDrives_;
    std::shared_ptr<platform::IPrompts> previousPrompts_;
    study::TZazudiStudy* study_ = nullptr;
};

// ---- the connection ---------------------------------------------------------------------------

TEST(RecorderConnection, MemoryCardWhateverTheCase) {
    // Only letter case may differ. Spaces count: a trailing one, or a missing one in the middle,
    // is another connection, and so is an empty text.
    const struct {
        const char* connection;
        bool memoryCard;
    } rows[] = {{"Memory card", true}, {"MEMORY CARD", true}, {"memory card", true},
                {"memory card ", false}, {"memorycard", false}, {"", false}, {"Serial", false}};
    for (const auto& row : rows) {
        EXPECT_EQ(acquisition::isMemoryCardConnection(row.connection), row.memoryCard) << row.connection;
    }
}

TEST_F(RecorderCardTest, ConnectionTextIsTheSetting) {
    // An emptied setting reads back as its default, the memory card.
    for (const char* value : {"Serial", ""}) {
        db_.database().setConfigValue(kConnectionKey, value);
        // Compared with what the database gives back, not with the value set, since the two differ
        // for the emptied setting.
        EXPECT_EQ(acquisition::eventConnectionText(db_.database(), *prompts_),
                  db_.database().getConfigValue(kConnectionKey));
    }
    EXPECT_TRUE(prompts_->asked().empty());
}

// ---- the event download -----------------------------------------------------------------------

TEST_F(RecorderCardTest, PatientMarksBecomeEventsInCardOrder) {
    // Empty entries and entries with bit 31 (the recorder's battery and stop marks) are no
    // patient's marks; the kind bits 28-30 are not part of the sample index.
    writeCard({kEmpty, 0x80000000u | 250u, 250u, kEmpty, 0x10000000u | 1000u, 0xC0000000u | 1250u, 0u});
    db_.database().setConfigValue(kConnectionKey, "Memory card");
    EXPECT_TRUE(acquisition::answerDownloadEvents(db_.database(), *study_, *prompts_));

    // The start is the sample index divided by 250 Hz, less half of the 5 s duration, so the mark
    // sits in the middle of its event: 250 gives 1 - 2.5 = -1.5, 1000 gives 4 - 2.5 = 1.5, 0 gives
    // -2.5. Starts before the recording are kept negative, and the order is the card's, not that
    // of time.
    const struct {
        double start;
    } expected[] = {{-1.5}, {1.5}, {-2.5}};
    // Fatal on a wrong count, since the loop below asks for events 0 to 2.
    ASSERT_EQ(study_->eventList->getCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const study::TZazudiEvent& event = *study_->eventList->getEvent(i);
        EXPECT_DOUBLE_EQ(event.time, expected[i].start) << i;
        EXPECT_DOUBLE_EQ(event.duration, 5.0) << i;
        EXPECT_EQ(event.text, platform::tr("Evento informado por el paciente")) << i;
        EXPECT_FALSE(event.inReport) << i;
    }
    EXPECT_EQ(told(), (std::vector<Told>{{MessageKind::Information, platform::tr(kDownloaded)}}));
    EXPECT_TRUE(fs::exists(cardFile()));  // the card is only read
}

// An event the list holds but has not saved yet is saved by a download that brings none: a list
// whose bytes did not change is not written again, so the list is given one to save.
TEST_F(RecorderCardTest, ATableWithoutMarksStillSavesTheList) {
    writeCard({0x80000000u | 10u});
    study::TZazudiEvent* unsaved = study_->eventList->addEvent();
    unsaved->time = 30.0;
    unsaved->duration = 5.0;
    RenameWatch watch;
    {
        // Installed after writeCard, which replaces a file itself; otherwise the card's own rename
        // could pass for the saving of the list.
        const test::InstalledFileFaultHook hook(watch);
        EXPECT_EQ(acquisition::downloadPatientEvents(*study_), 0);
    }
    EXPECT_EQ(study_->eventList->getCount(), 1);
    EXPECT_FALSE(watch.renamed.empty());
}

TEST_F(RecorderCardTest, DownloadingTwiceAddsTwice) {
    writeCard({500u});
    // The result counts the events this call added, not those in the list: the second call gives 1
    // again while the list holds 2. Marks already downloaded are not recognized.
    EXPECT_EQ(acquisition::downloadPatientEvents(*study_), 1);
    EXPECT_EQ(acquisition::downloadPatientEvents(*study_), 1);
    EXPECT_EQ(study_->eventList->getCount(), 2);
}

TEST_F(RecorderCardTest, AnUnreadableTableIsNoDownload) {
    // The card is found, then its file goes before the event table is read.
    writeCard({500u});
    db_.database().setConfigValue(kConnectionKey, "memory CARD");
    // Runs in place of the usual download step. The device is built while the card file is still
    // there, so the failure comes from reading the table and not from the search for a card; that
    // is why kNoCard is not told.
    const auto lostCard = [](study::TZazudiStudy& study) {
        const TMemoryCardZazudiDevice card;
        fs::remove(card.getFileName());
        return acquisition::addPatientEvents(study, card);
    };
    RenameWatch watch;
    {
        const test::InstalledFileFaultHook hook(watch);
        // True although the download failed: the failure goes to the user as a message. The result
        // is false only for another connection.
        EXPECT_TRUE(acquisition::answerDownloadEvents(db_.database(), *study_, *prompts_, lostCard));
    }
    EXPECT_EQ(study_->eventList->getCount(), 0);
    // A failed download leaves the list unsaved as well as unchanged.
    EXPECT_TRUE(watch.renamed.empty());
    EXPECT_EQ(told(), (std::vector<Told>{{MessageKind::Error, platform::tr(kNotDownloaded)}}));
}

TEST_F(RecorderCardTest, NoCardTellsBoth) {
    db_.database().setConfigValue(kConnectionKey, "Memory card");
    EXPECT_TRUE(acquisition::answerDownloadEvents(db_.database(), *study_, *prompts_));
    // The reason comes first, then the outcome.
    EXPECT_EQ(told(), (std::vector<Told>{{MessageKind::Error, platform::tr(kNoCard)},
                                         {MessageKind::Error, platform::tr(kNotDownloaded)}}));
}

TEST_F(RecorderCardTest, OtherConnectionsReadNothingAndStay) {
    writeCard({500u});
    db_.database().setConfigValue(kConnectionKey, "Serial");
    // False is what keeps the dialog open, as DialogResults shows.
    EXPECT_FALSE(acquisition::answerDownloadEvents(db_.database(), *study_, *prompts_));
    EXPECT_EQ(study_->eventList->getCount(), 0);
    ASSERT_EQ(prompts_->asked().size(), 1u);
    EXPECT_EQ(prompts_->asked()[0].messageKind, MessageKind::Information);
}

// ---- the card clearing ------------------------------------------------------------------------

TEST_F(RecorderCardTest, ClearingDeletesTheRecordingOnly) {
    writeCard({});
    // A neighbour in the same folder, to show that the clearing removes one file and does not
    // empty the card.
    platform::replaceFileAtomically(folder_ / "card" / "OTHER.TXT", "x");
    acquisition::answerClearCard(*prompts_);
    EXPECT_FALSE(fs::exists(cardFile()));
    EXPECT_TRUE(fs::exists(folder_ / "card" / "OTHER.TXT"));
    EXPECT_EQ(told(), (std::vector<Told>{{MessageKind::Information, platform::tr(kErased)}}));
}

TEST_F(RecorderCardTest, ClearingWithoutCardTellsBoth) {
    acquisition::answerClearCard(*prompts_);
    EXPECT_EQ(told(), (std::vector<Told>{{MessageKind::Error, platform::tr(kNoCard)},
                                         {MessageKind::Error, platform::tr(kNotErased)}}));
}

TEST_F(RecorderCardTest, AFailingDeleteIsNoClearing) {
    writeCard({});
    // Declared outside the block so that it outlives the hook that uses it.
    RemovalFault fault;
    {
        const test::InstalledFileFaultHook hook(fault);
        acquisition::answerClearCard(*prompts_);
    }
    EXPECT_TRUE(fs::exists(cardFile()));
    EXPECT_EQ(told(), (std::vector<Told>{{MessageKind::Error, platform::tr(kNotErased)}}));
}

// ---- the dialogs' results ---------------------------------------------------------------------

TEST_F(RecorderCardTest, DialogResults) {
    db_.database().setConfigValue(kConnectionKey, "Memory card");
    acquisition::TFormClearRecorder clear(nullptr, db_.database());
    // Erasing destroys the recording: Enter answers "No".
    EXPECT_TRUE(clear.btNo->isDefault());
    EXPECT_FALSE(clear.btYes->isDefault());
    clear.btNo->click();
    EXPECT_EQ(clear.result(), acquisition::TFormClearRecorder::resultNo);
    // The result records the answer, not the success: it is resultYes although there was nothing
    // to erase.
    clear.btYes->click();  // no card: tried, and told
    EXPECT_EQ(clear.result(), acquisition::TFormClearRecorder::resultYes);

    acquisition::TFormDumpRecorderEvents events(nullptr, db_.database());
    EXPECT_TRUE(events.btYes->isDefault());
    // The study has to be set before btYes is clicked, since the events go into its list.
    events.setStudy(study_);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Delivered before the call returns, so the result can be checked at once and the dialog need
    // not be shown.
    QCoreApplication::sendEvent(&events, &escape);
    EXPECT_EQ(events.result(), acquisition::TFormDumpRecorderEvents::resultNo);
    // Written only now, because the clearing above needed a drive without a card.
    writeCard({500u});
    events.btYes->click();
    EXPECT_EQ(events.result(), acquisition::TFormDumpRecorderEvents::resultYes);
    EXPECT_EQ(study_->eventList->getCount(), 1);

    // Another connection leaves the dialog open with the result it had.
    events.setResult(QDialog::Rejected);
    db_.database().setConfigValue(kConnectionKey, "Serial");
    events.btYes->click();
    EXPECT_EQ(events.result(), QDialog::Rejected);
}

} // namespace
} // namespace zazudi
