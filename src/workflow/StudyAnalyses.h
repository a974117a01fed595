#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zazudi::analysis {
class TZazudiAnalysis;
}
namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::workflow {

// The analyses of an open study, made and registered on it by name. The study does not own the
// analyses it lists: this object does, for as long as the study is reviewed. Destroying it takes
// its analyses off the study and deletes them, so it must go before the database closes the study
// (the study window does the same, name by name, when it closes).
class StudyAnalyses {
public:
    explicit StudyAnalyses(study::TZazudiStudy& study);
    ~StudyAnalyses();
    StudyAnalyses(const StudyAnalyses&) = delete;
    StudyAnalyses& operator=(const StudyAnalyses&) = delete;

    // Creates the analyses in their fixed order, each with the parameters of this study (see
    // analysisParameters), registers each under its name and gives it the study's hour count.
    // Computes nothing: the results update follows. A name already registered throws the study's
    // duplicate-name text; the analyses registered before it stay registered (and owned here), the
    // following ones are not made.
    void createAnalyses(const database::TZazudiDatabase& database);

    study::TZazudiStudy& getStudy() const noexcept { return study_; }
    // Takes the analysis made here under the name off the study and deletes it; false, nothing
    // done, when none was made under that name (or it is gone already).
    bool deleteAnalysis(std::string_view name);

private:
    void add(const char* name, std::unique_ptr<analysis::TZazudiAnalysis> analysis, int hourCount);

    study::TZazudiStudy& study_;
    std::vector<std::pair<std::string, std::unique_ptr<analysis::TZazudiAnalysis>>> owned_;
};

} // namespace zazudi::workflow
