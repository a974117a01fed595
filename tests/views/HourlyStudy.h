#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "analysis/TZazudiAnalysis.h"
#include "study/TXmlFileZazudiEditedResults.h"
#include "study/TZazudiStudy.h"

// A study with the analyses of the hourly tables sized for a number of hours and no beats, whose
// per-hour values a test sets one by one, and its edited results in a ".results" file of its own.
namespace zazudi::test {

class HourlyStudy {
public:
    explicit HourlyStudy(int hours, const char* recordingStart = "20261214102345");
    ~HourlyStudy();
    HourlyStudy(const HourlyStudy&) = delete;
    HourlyStudy& operator=(const HourlyStudy&) = delete;

    void set(std::string_view analysisName, std::string_view key, int hour, double value);
    void setChannel(std::string_view analysisName, std::string_view key, int channel, int hour, double value);
    // The overrides as a fresh reader of the file finds them.
    std::unique_ptr<study::TXmlFileZazudiEditedResults> savedResults() const;

    TempFolder folder;
    std::filesystem::path resultsFile;
    std::unique_ptr<study::TXmlFileZazudiEditedResults> edited;
    std::vector<std::unique_ptr<analysis::TZazudiAnalysis>> analyses;
    study::TZazudiStudy study;
};

} // namespace zazudi::test
