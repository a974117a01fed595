#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/TResult.h"

namespace zazudi::beats {
class TBeat;
class TBeatClassification;
} // namespace zazudi::beats

namespace zazudi::analysis {

class TGroupTrend;
class TTrend;

// The basic beat types as the classes carry them.
namespace basicTypes {
inline constexpr int none = -1;  // no class, a class the classification lacks, or not yet labelled
inline constexpr int N = 0;
inline constexpr int V = 1;
inline constexpr int F = 2;
inline constexpr int S = 3;
inline constexpr int P = 4;
inline constexpr int U = 5;
} // namespace basicTypes

// Base of the analyses of a study. An analysis publishes its result objects under fixed keys in
// results and receives the valid beats of a run one at a time from the analyzer:
//   setHourCount once after construction; then per run: the classification is set,
//   beginAnalysis, analyzeBeat for every valid beat in beat-list order, endAnalysis.
// beginAnalysis brings every result back to empty and sizes the binned results from the current
// hour count, since the same objects run again at every results update. Result objects keep their
// identity for the life of the analysis, so a pointer taken from results stays good until then.
class TZazudiAnalysis {
public:
    virtual ~TZazudiAnalysis();
    TZazudiAnalysis(const TZazudiAnalysis&) = delete;
    TZazudiAnalysis& operator=(const TZazudiAnalysis&) = delete;

    virtual void beginAnalysis() = 0;
    virtual void analyzeBeat(const beats::TBeat& beat) = 0;
    virtual void endAnalysis() = 0;

    // The number of one-hour bins; the bins take the new size at the next beginAnalysis.
    virtual void setHourCount(int count);
    int getHourCount() const { return hourCount; }

    // Set by the analyzer before each beginAnalysis; not owned.
    void setClassification(beats::TBeatClassification* value) { classification = value; }
    beats::TBeatClassification* getClassification() const { return classification; }

    // The result under the key as the class its analysis documents for it; null when the key was
    // never registered or holds another class.
    template <typename T>
    T* findResult(const std::string& key) const {
        const auto found = results.find(key);
        return found == results.end() ? nullptr : dynamic_cast<T*>(found->second);
    }

    // Every result object under its key (byte-wise key order). The analysis owns the objects.
    std::map<std::string, TResult*> results;

protected:
    TZazudiAnalysis();

    // Creates a result object owned by this analysis and registers it under the key; constructors
    // call it once per key, in the order their header lists the results, and keep the reference.
    template <typename T>
    T& addResult(const std::string& key, std::string caption = {}) {
        auto owned = std::make_unique<T>(0, std::move(caption));
        T& result = *owned;
        ownedResults_.push_back(std::move(owned));
        results[key] = &result;
        return result;
    }

    // The basic type of the beat's class in this run's classification, or basicTypes::none for a
    // beat in no class (class id 0), of a class id the classification does not hold, or of a class
    // not yet labelled. Such a beat matches no type.
    int basicTypeOf(const beats::TBeat& beat) const;

    // init and reset of a binned result for this run: binsPerHour bins per hour of the hour count
    // (1, 12, 60 or 120: widths of 3600, 300, 60 or 30 s).
    void sizeBins(TGroupTrend& trend, int binsPerHour) const;
    // reset of a series of a point per analysed beat, with room for a point of every beat of the
    // beat list: a day's series grown a doubling at a time touched twice the memory and copied it.
    void resetPointSeries(TTrend& trend) const;

    int hourCount = 0;
    beats::TBeatClassification* classification = nullptr;

private:
    std::vector<std::unique_ptr<TResult>> ownedResults_;
};

} // namespace zazudi::analysis
