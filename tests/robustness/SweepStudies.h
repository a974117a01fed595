#pragma once

#include <memory>
#include <string>
#include <vector>

#include "beats/BasicTypeLabels.h"
#include "platform/UserMessages.h"

namespace zazudi::database {
class TRawFileZazudiDatabase;
}
namespace zazudi::signal {
class TSignal;
}

// The studies the sweeps start from, and what their cases install around them.
namespace zazudi::test {

// Every recording a sweep makes or keeps holds one block of frames of three channels.
constexpr int kSweepFrames = 4096;

// One block of three channels, a slow ramp.
void appendSweepFrames(signal::TSignal& recording);

// A processed study of the patient, stored and closed: the recording, twelve beats 0.8 s apart in
// two classes (V for beats 3, 7 and 11, one not yet labelled for the others), an event, an edited
// result and report data.
void makeProcessedStudy(database::TRawFileZazudiDatabase& database, const std::string& surname);

// The errors shown to the user; every question is answered No.
class RecordedErrors : public platform::IUserMessages {
public:
    void showError(const std::string& text) override { errors.push_back(text); }
    void showInformation(const std::string&) override {}
    bool confirm(const std::string&) override { return false; }
    std::vector<std::string> errors;
};

// For its scope: the basic labels N, V, F, S, P and U, and the user's messages recorded.
class SweepSurroundings {
public:
    SweepSurroundings();
    ~SweepSurroundings();
    SweepSurroundings(const SweepSurroundings&) = delete;
    SweepSurroundings& operator=(const SweepSurroundings&) = delete;

    RecordedErrors& messages() { return *messages_; }

private:
    beats::BasicTypeLabels previousLabels_;
    std::shared_ptr<RecordedErrors> messages_;
    std::shared_ptr<platform::IUserMessages> previousMessages_;
};

} // namespace zazudi::test
