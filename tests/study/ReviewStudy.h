#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "EditedStudy.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::analysis {
class TZazudiAnalysis;
}
namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TRawFileZazudiEventList;
}

// A processed study as the review views meet it, in a temporary folder: three channels at 250 Hz,
// 2 h 10 min from 21:15:00, with every kind of beat and rhythm a view shows. The beats lie 0.8 s
// apart unless a rhythm below says otherwise; their ids follow time.
namespace zazudi::test {

class ReviewStudy : public EditedStudy {
public:
    static constexpr const char* kRecordingStart = "20261214211500";  // 21:15:00
    static constexpr double kRecordingS = 2 * 3600 + 10 * 60;

    // Where the rhythms lie (s from the start) and what they are.
    static constexpr double kVPairS = 600.0;        // two V beats
    static constexpr double kVTripletS = 1200.0;    // three V beats
    static constexpr double kVRunS = 1800.0;        // five V beats
    static constexpr double kBigeminyS = 2400.0;    // N and V alternating for 70 s
    static constexpr double kBigeminyLengthS = 70.0;
    static constexpr double kPauseS = 3000.0;       // the beat after it comes 2.6 s later
    static constexpr double kPauseLengthS = 2.6;
    static constexpr double kBradycardiaS = 3600.0;  // 40 beats per minute for 2 minutes
    static constexpr double kBradycardiaLengthS = 120.0;

    // The analyses take their parameters from the database, which must outlive the study; they
    // are registered and run once.
    explicit ReviewStudy(const database::TZazudiDatabase& database);
    ~ReviewStudy();

    // The first beat at or after the time.
    std::int32_t beatAt(double timeS);
    // The registered analysis of that name, whose results a test may set by hand; null for none.
    analysis::TZazudiAnalysis* analysis(std::string_view name) const;

    // Class ids of the classes made.
    std::int32_t normalClass = 0;     // N
    std::int32_t subtypeClass = 0;    // N/sub: a few normal beats after the first hour
    std::int32_t ventricularClass = 0;  // V: every premature beat
    // Beats left unclassified (U) and beats made false, in id order.
    std::vector<std::int32_t> unclassifiedBeats;
    std::vector<std::int32_t> falseBeats;

    std::unique_ptr<study::TRawFileZazudiEventList> events;
    std::unique_ptr<workflow::StudyAnalyses> analyses;
};

} // namespace zazudi::test
