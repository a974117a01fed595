#pragma once

#include <string_view>

namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::app {

// A study window as the main window's commands use it: its study, and its views by key.
class IStudyWindowView {
public:
    virtual study::TZazudiStudy& shownStudy() = 0;
    virtual void showView(std::string_view key) = 0;
    virtual void hideView(std::string_view key) = 0;
    virtual bool isViewVisible(std::string_view key) const = 0;
    // "saveReport", "printReport" or "updateEvents"; any other key does nothing.
    virtual void executeCommand(std::string_view key) = 0;

protected:
    ~IStudyWindowView() = default;
};

} // namespace zazudi::app
