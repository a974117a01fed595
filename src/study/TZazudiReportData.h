#pragma once

#include <string>
#include <string_view>

namespace zazudi::study {

// The report data of a study, or the database's default report options: user data (values the
// physician typed over computed report variables, keyed by variable name) and report options
// (print flags, the full-disclosure range, ...). An option nobody set falls back to the built-in
// defaults. Changes stay in memory until save.
class TZazudiReportData {
public:
    virtual ~TZazudiReportData() = default;

    // True also for a key stored with an empty value.
    virtual bool hasUserData(std::string_view key) const = 0;
    // A missing key is added with the empty text: callers ask hasUserData first.
    virtual std::string getUserData(std::string_view key) = 0;
    virtual void setUserData(std::string_view key, std::string_view value) = 0;
    virtual void removeUserData(std::string_view key) = 0;
    // The built-in default, or the empty text; adds nothing.
    virtual std::string getDefaultOption(std::string_view key) const = 0;
    // The stored option (also when empty), else the built-in default; adds nothing.
    virtual std::string getOption(std::string_view key) const = 0;
    virtual void setOption(std::string_view key, std::string_view value) = 0;
    // Writes the store's own file; a failure throws and keeps the old file.
    virtual void save() = 0;
};

} // namespace zazudi::study
