/*
 * Stands in for the study window, the main window and the user messages, keeping plain flags,
 * counts and texts that tests can read. The study window has separate flags for the ECG and the
 * data, while the other views share one area that holds one view at a time.
 */
#include "CommandFakes.h"

#include <stdexcept>

namespace zazudi::test {

using app::View;

void FakeStudyWindow::showView(std::string_view key) {
    const auto view = app::viewOf(key);
    // The report takes the whole window: ECG and data go off here, and the area is switched on at
    // the end. Hiding the report brings back the ECG but not the data.
    if (view == View::Report) {
        hideView("conclusion");
        ecgShown = false;
        dataShown = false;
    }
    if (view == View::Ecg) {
        ecgShown = true;
        return;
    }
    if (view == View::Data) {
        dataShown = true;
        return;
    }
    areaShown = true;
    areaView = view;
}

void FakeStudyWindow::hideView(std::string_view key) {
    const auto view = app::viewOf(key);
    if (!view) {
        return;
    }
    if (*view == View::Ecg) {
        ecgShown = false;
    } else if (*view == View::Data) {
        dataShown = false;
    } else {
        // Clears the shared area whichever view is in it, not only the one named by the key.
        areaShown = false;
        if (*view == View::Report) {
            ecgShown = true;
        }
    }
}

bool FakeStudyWindow::isViewVisible(std::string_view key) const {
    const auto view = app::viewOf(key);
    if (!view) {
        return false;
    }
    if (*view == View::Ecg) {
        return ecgShown;
    }
    if (*view == View::Data) {
        return dataShown;
    }
    return areaShown && areaView == view;
}

std::string FakeStudyWindow::shownKeys() const {
    std::string keys;
    for (std::size_t i = 0; i < app::kViewCount; ++i) {
        const std::string_view key = app::viewKey(static_cast<View>(i));
        if (isViewVisible(key)) {
            keys += keys.empty() ? "" : " ";
            keys += key;
        }
    }
    return keys;
}

void FakeMainWindow::updateStudyResults(study::TZazudiStudy& study) {
    // Counted before the hook and the failure, so a failed update counts too but leaves
    // resultsValid untouched.
    ++updates;
    if (duringUpdate) {
        duringUpdate();
    }
    if (failUpdates) {
        throw std::runtime_error("analysis failed");
    }
    study.resultsValid = true;
}

class ShownErrors::Recorder : public platform::IUserMessages {
public:
    void showError(const std::string& text) override { errors.push_back(text); }
    void showInformation(const std::string&) override {}
    bool confirm(const std::string&) override { return false; }

    std::vector<std::string> errors;
};

ShownErrors::ShownErrors()
    : recorder_(std::make_shared<Recorder>()), previous_(platform::setUserMessages(recorder_)) {}

ShownErrors::~ShownErrors() {
    // Puts back the receiver that the constructor replaced, so nested objects have to end in
    // reverse order.
    platform::setUserMessages(previous_);
}

const std::vector<std::string>& ShownErrors::errors() const {
    return recorder_->errors;
}

} // namespace zazudi::test
