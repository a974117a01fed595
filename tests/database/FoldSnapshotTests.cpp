// The fold reads the records as they stood when it began, however the index changes them before it
// has read them: overwritten, erased, appended, before or after where it has got to.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "database/FoldSnapshot.h"

using zazudi::database::FoldSnapshot;

namespace {

// The index's records are numbers; a change gives a number never used before.
class ChangingIndex {
public:
    // Records start as 0 to n-1 and new values count on from n, so a changed or appended record
    // can never be mistaken for an original one.
    explicit ChangingIndex(int records) : snapshot_(static_cast<std::size_t>(records)) {
        for (int i = 0; i < records; ++i) records_.push_back(i);
        before_ = records_;
        next_ = records;
    }

    void overwrite(std::size_t position) {
        // The snapshot has to be told before the change, while the old value is still in the list.
        // The flag separates an erase, which moves the later records down, from an overwrite,
        // which moves none.
        snapshot_.beforeChange(records_, position, false);
        records_[position] = next_++;
    }
    void erase(std::size_t position) {
        snapshot_.beforeChange(records_, position, true);
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(position));
    }
    // The snapshot is not told of an append: the new record goes behind those whose number it was
    // given at the start.
    void append() { records_.push_back(next_++); }
    // Reads at most the given number of records and returns whether more are left, which the loops
    // below rely on to end.
    bool read(std::size_t most) {
        return snapshot_.read(records_, most, [this](const int& record) { read_.push_back(record); });
    }
    std::size_t size() const { return records_.size(); }

    const std::vector<int>& before() const { return before_; }
    const std::vector<int>& readSoFar() const { return read_; }

private:
    std::vector<int> records_;
    std::vector<int> before_;
    std::vector<int> read_;
    FoldSnapshot<int> snapshot_;
    int next_ = 0;
};

// One step of a case: 'o' overwrites, 'e' erases at the position; 'a' appends; 'r' reads as many.
struct Step {
    char what;
    // The position counts in the list as it stands at that step. For a read it is the number of
    // records, and an append ignores it.
    std::size_t at;
};

struct SnapshotCase {
    const char* name;
    int records;
    std::vector<Step> steps;
};

void PrintTo(const SnapshotCase& value, std::ostream* out) { *out << value.name; }

// In AppendedThenErasedAndOverwritten, 0 1 2 grows to 0 1 2 3 4, loses the 3, has the 4
// overwritten by 5 and loses the 0. The list is then 1 2 5, yet the fold must read 0 1 2.
const SnapshotCase kCases[] = {
    {"Unchanged", 5, {}},
    {"Empty", 0, {{'a', 0}, {'r', 3}}},
    {"OverwrittenBeforeAnyRead", 5, {{'o', 2}}},
    {"OverwrittenAfterBeingRead", 5, {{'r', 3}, {'o', 1}}},
    {"OverwrittenTwice", 5, {{'o', 2}, {'o', 2}}},
    {"FirstAndLastOverwritten", 5, {{'o', 0}, {'o', 4}}},
    {"ErasedBeforeAnyRead", 5, {{'e', 2}}},
    {"ErasedAfterBeingRead", 5, {{'r', 3}, {'e', 0}, {'e', 1}}},
    {"ErasedWhereTheReadingStands", 5, {{'r', 2}, {'e', 2}, {'e', 2}}},
    {"EveryRecordErased", 4, {{'e', 0}, {'e', 0}, {'e', 0}, {'e', 0}}},
    {"ErasedThenTheNextOverwritten", 5, {{'e', 1}, {'o', 1}}},
    {"AppendedThenErasedAndOverwritten", 3, {{'a', 0}, {'a', 0}, {'e', 3}, {'o', 3}, {'e', 0}}},
    {"ReadInStepsAroundChanges", 8, {{'r', 2}, {'o', 5}, {'r', 1}, {'e', 4}, {'a', 0}, {'r', 2}, {'e', 0}, {'o', 2}}},
};

class FoldSnapshotCase : public ::testing::TestWithParam<SnapshotCase> {};

} // namespace

TEST_P(FoldSnapshotCase, ReadsTheRecordsAsTheyStoodWhenItBegan) {
    const SnapshotCase& snapshotCase = GetParam();
    ChangingIndex index(snapshotCase.records);
    for (const Step& step : snapshotCase.steps) {
        switch (step.what) {
        case 'o': index.overwrite(step.at); break;
        case 'e': index.erase(step.at); break;
        case 'a': index.append(); break;
        default: index.read(step.at); break;
        }
    }
    // Reads whatever the steps left over, two at a time; cases without a read step are read
    // entirely here.
    while (index.read(2)) {
    }
    EXPECT_EQ(index.readSoFar(), index.before());
}

INSTANTIATE_TEST_SUITE_P(Cases, FoldSnapshotCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Many changes at random places between reads of random length.
TEST(FoldSnapshot, ReadsTheRecordsAsTheyStoodWhateverTheChanges) {
    // The fixed seed gives the same rounds on each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(20261217);
    for (int round = 0; round < 200; ++round) {
        ChangingIndex index(static_cast<int>(random() % 40));
        for (bool more = true; more;) {
            for (int change = static_cast<int>(random() % 4); change > 0; --change) {
                const unsigned what = random() % 3;
                // An empty list can only be appended to, and this test keeps the remainders below
                // from dividing by zero.
                if (what == 0 || index.size() == 0) {
                    index.append();
                } else if (what == 1) {
                    index.overwrite(random() % index.size());
                } else {
                    index.erase(random() % index.size());
                }
            }
            // A read of 0 records is among the possible lengths; it must still report that more
            // are left, or the round would end early and the comparison fail.
            more = index.read(random() % 4);
        }
        ASSERT_EQ(index.readSoFar(), index.before()) << "round " << round;
    }
}
