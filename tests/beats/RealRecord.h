#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Real ECG for the beat tests: the memory-card excerpt of an MIT-BIH record kept in tests/data
// (converted once at 250 Hz, with its reference annotations), copied to a temporary folder, processed as the processing dialog does (pacemaker marks cleared, wavelet detection and,
// when asked, the clustering classifier), and scored beat by beat against its reference
// annotations as the EC57 rules do: 150 ms window, nearest one-to-one, from 5:00 on.
namespace zazudi::test {

// A reference beat: its time and AAMI class (N, S, V, F or Q).
struct ReferenceBeat {
    double timeS;
    char type;
};

// A detected beat that was not deleted: its channel-0 fiducial time and whether its class is
// ventricular.
struct DetectedBeat {
    double timeS;
    bool ventricular;
};

struct ProcessedRecord {
    std::vector<ReferenceBeat> reference;
    std::vector<DetectedBeat> detected;
};

// Copies the record's excerpt and processes its first endS seconds (with classification when
// classify). When the excerpt cannot be copied the calling test has failed and both lists are empty.
ProcessedRecord processRecord(const std::string& record, double endS, bool classify);
// The same for the card folder of any record (ZAZUDI.ECG and reference.txt).
ProcessedRecord processCard(const std::filesystem::path& cardFolder, double endS, bool classify);

struct Score {
    int truePositives = 0;
    int falseNegatives = 0;
    int falsePositives = 0;
    double sensitivity() const { return 100.0 * truePositives / (truePositives + falseNegatives); }
    double positivePredictivity() const { return 100.0 * truePositives / (truePositives + falsePositives); }
};

// QRS detection and ventricular beats (EC57: a reference V taken for anything else, or missed, is
// a false negative; a ventricular detection of a reference N or S beat, or of no beat, a false
// positive) over the reference beats in [fromS, toS).
struct RecordScore {
    Score qrs;
    Score ventricular;
};

constexpr double kScoredFromS = 300.0;

RecordScore scoreRecord(const ProcessedRecord& processed, double fromS, double toS);

// An excerpt of a record (0 .. endS, scored from 300 s) and the floors its figures must reach.
struct RecordCase {
    const char* record;
    double endS;
    double floorSe;
    double floorPP;
};

// Processes and scores the excerpt; the last second is left out, its beats still waiting for
// their successors. All zero when the excerpt could not be copied (the calling test has failed).
RecordScore scoreExcerpt(const RecordCase& excerpt, bool classify);

// Expects at least one true positive and both figures at or above the floors; records them as
// the test's properties prefix + "Se" and prefix + "PP".
void expectFloors(const Score& score, const RecordCase& excerpt, const std::string& prefix);

} // namespace zazudi::test
