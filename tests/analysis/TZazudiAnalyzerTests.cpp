/*
 * Checks the order and number of calls that a pass over a beat list makes to its analyses and
 * observers. The participants append to one shared vector, so the interleaving of their calls can
 * be compared as a single list of strings. Analyses begin and end before the observers hear of it,
 * and a beat goes to the analyses in the order in which they were given. Further tests cover
 * progress counts, deleted beats, empty input, repeated participants, an exception in mid-pass and
 * the log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AnalysisTestSupport.h"
#include "analysis/IZazudiAnalyzerObserver.h"
#include "analysis/TZazudiAnalysis.h"
#include "analysis/TZazudiAnalyzer.h"
#include "log/Traza.h"

using namespace zazudi;
using namespace zazudi::analysis;

namespace {

// Writes what it hears into a journal shared with the other participants of the pass.
class JournalAnalysis : public TZazudiAnalysis {
public:
    JournalAnalysis(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    void beginAnalysis() override {
        journal_.push_back(name_ + ".begin");
        // Cleared at the start of a pass, so a second run does not add to the ids of the first.
        seenBeats.clear();
        // Copied at this moment to show that the classification is already set when beginAnalysis
        // is called.
        sawClassification = classification;
    }
    void analyzeBeat(const beats::TBeat& beat) override {
        seenBeats.push_back(beat.id);
        // Only ids 0 to 2 reach the journal, which keeps it short in tests with thousands of
        // beats; seenBeats takes every id.
        if (beat.id < 3) journal_.push_back(name_ + ".beat" + std::to_string(beat.id));
    }
    void endAnalysis() override { journal_.push_back(name_ + ".end"); }

    std::vector<int> seenBeats;
    beats::TBeatClassification* sawClassification = nullptr;

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

class JournalObserver : public IZazudiAnalyzerObserver {
public:
    explicit JournalObserver(std::vector<std::string>& journal) : journal_(journal) {}
    void begin(int total) override { journal_.push_back("observer.begin " + std::to_string(total)); }
    void progress(int count) override { journal_.push_back("observer.progress " + std::to_string(count)); }
    void end() override { journal_.push_back("observer.end"); }

private:
    std::vector<std::string>& journal_;
};

// Returns a copy without the entries that start with the prefix. Searching backwards from position
// 0 can match only at the start, so the same text further on in an entry does not remove it.
std::vector<std::string> without(const std::vector<std::string>& journal, const std::string& prefix) {
    std::vector<std::string> kept;
    for (const auto& entry : journal)
        if (entry.rfind(prefix, 0) != 0) kept.push_back(entry);
    return kept;
}

} // namespace

class TZazudiAnalyzerTest : public ::testing::Test {
protected:
    test::BeatStudy study_;
    // Declared before the participants: members are built in order of declaration, and the three
    // below keep a reference to this vector.
    std::vector<std::string> journal_;
    JournalAnalysis first_ {"A", journal_};
    JournalAnalysis second_ {"B", journal_};
    JournalObserver observer_ {journal_};
};

TEST_F(TZazudiAnalyzerTest, AnalysesBeginBeforeAndEndBeforeTheObserversHear) {
    study_.addSequence("NVN", 1.0, 1.0);
    study_.run({&first_, &second_}, {&observer_});
    // The announced total is 0 although three beats are analyzed, because it follows the ids held
    // by the classes and not the length of the beat list.
    const std::vector<std::string> expected = {"A.begin", "B.begin", "observer.begin 0", "A.beat0", "B.beat0",
                                               "A.beat1", "B.beat1", "A.beat2", "B.beat2", "A.end",
                                               "B.end", "observer.end"};
    EXPECT_EQ(journal_, expected);
    EXPECT_EQ(first_.sawClassification, &study_.classification());
}

TEST_F(TZazudiAnalyzerTest, ProgressOnlyAtWholeThousandsOfValidBeats) {
    for (int i = 0; i < 2500; ++i) study_.add('N', i * 0.8);
    // Class 1 gets 2400 ids while the list holds 2500 beats, which tells the two counts apart: the
    // total is 2400, all 2500 beats are analyzed, and the last 500 reach no further thousand to
    // report.
    study_.classification().getClass(1)->setBeatIds(std::vector<std::int32_t>(2400, 0));
    study_.run({&first_}, {&observer_});
    const std::vector<std::string> expected = {"observer.begin 2400", "observer.progress 1000",
                                               "observer.progress 2000", "observer.end"};
    EXPECT_EQ(without(without(journal_, "A."), "B."), expected);
    EXPECT_EQ(first_.seenBeats.size(), 2500u);
}

TEST_F(TZazudiAnalyzerTest, DeletedBeatsAreSkippedAndUnclassifiedOnesCount) {
    // 1100 beats of class 0 with deleted beats among them: the total leaves class 0 out, the
    // count takes it in, the deleted beats advance nothing.
    for (int i = 0; i < 1200; ++i) study_.add(i % 12 == 5 ? 'x' : '0', i * 0.8);
    study_.run({&first_}, {&observer_});
    // One beat in twelve is deleted, 1200 / 12 = 100, so 1100 remain and the count passes a whole
    // thousand once.
    const std::vector<std::string> expected = {"observer.begin 0", "observer.progress 1000", "observer.end"};
    EXPECT_EQ(without(without(journal_, "A."), "B."), expected);
    ASSERT_EQ(first_.seenBeats.size(), 1100u);
    // Ids follow the order of adding, so the remainder that chose the deleted beats also
    // recognizes them here.
    for (int id : first_.seenBeats) EXPECT_NE(id % 12, 5);
}

TEST_F(TZazudiAnalyzerTest, AnEmptyListAndAnAnalyzerWithoutAnalysesStillNotify) {
    study_.run({&first_}, {&observer_});
    EXPECT_EQ(journal_, (std::vector<std::string> {"A.begin", "observer.begin 0", "A.end", "observer.end"}));

    journal_.clear();
    study_.addSequence("NN", 0.0, 1.0);
    study_.run({}, {&observer_});
    EXPECT_EQ(journal_, (std::vector<std::string> {"observer.begin 0", "observer.end"}));
}

TEST_F(TZazudiAnalyzerTest, ParticipantsAddedTwiceTakePartTwice) {
    study_.addSequence("N", 0.0, 1.0);
    // Duplicates are not removed: a participant is called once for each time it is listed, before
    // the next kind of call starts.
    study_.run({&first_, &first_}, {&observer_, &observer_});
    const std::vector<std::string> expected = {"A.begin", "A.begin", "observer.begin 0", "observer.begin 0",
                                               "A.beat0", "A.beat0", "A.end", "A.end", "observer.end",
                                               "observer.end"};
    EXPECT_EQ(journal_, expected);
}

TEST_F(TZazudiAnalyzerTest, AnExceptionLeavesThePassAtOnce) {
    class Failing : public JournalAnalysis {
    public:
        using JournalAnalysis::JournalAnalysis;
        void analyzeBeat(const beats::TBeat& beat) override {
            // Throws before the base class writes its entry, so beat 1 leaves no trace in the
            // journal.
            if (beat.id == 1) throw std::runtime_error("fallo");
            JournalAnalysis::analyzeBeat(beat);
        }
    } failing {"F", journal_};
    study_.addSequence("NNN", 0.0, 1.0);
    EXPECT_THROW(study_.run({&failing, &second_}, {&observer_}), std::runtime_error);
    // After the exception B does not get beat 1, and no end call reaches an analysis or the
    // observer. Work that must happen even on failure therefore cannot rely on endAnalysis or end.
    const std::vector<std::string> expected = {"F.begin", "B.begin", "observer.begin 0", "F.beat0", "B.beat0"};
    EXPECT_EQ(journal_, expected);
}

TEST_F(TZazudiAnalyzerTest, WritesItsFourLinesToTheEngineModule) {
    const std::filesystem::path folder = log::Traza::getInstance().configuration().folder;
    auto logLines = [&] {
        std::vector<std::string> lines;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".txt") continue;  // the day files, not the folder's mark
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) lines.push_back(line);
        }
        return lines;
    };
    // The folder may already hold lines from earlier passes, so the new ones are found by their
    // offset from this count.
    const std::size_t before = logLines().size();
    // No beats and no observers take part, yet the pass writes all four lines, the one about
    // notifying observers included.
    study_.run({&first_});
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), before + 4);
    const char* texts[] = {"inicializa el análisis sobre un conjunto de latidos", "Finaliza notificacion observadores",
                           "Analisis de conjunto de latidos", "Finaliza analyze"};
    for (std::size_t i = 0; i < 4; ++i) {
        // Only the start and the end of a line are compared; what stands between them is left
        // open.
        const std::string& line = lines[before + i];
        EXPECT_EQ(line.rfind("COR - ", 0), 0u) << line;
        EXPECT_EQ(line.substr(line.size() - std::string(texts[i]).size()), texts[i]);
    }
}
