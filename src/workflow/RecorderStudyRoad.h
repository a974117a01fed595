#pragma once

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::workflow {

class IRoadDialogs;
struct StudyDataAnswer;
class IStudyWindowHost;

// "Nuevo estudio": the recording on the recorder's memory card becomes a new study, processed and
// shown in its study window. The card stage (the card prompt, the card's header and battery marks)
// and the study data dialog come first; from the card's recording source on, one guard covers
// every stage: the study is made, the card copied by the acquisition dialog, the patient's events
// downloaded, the card offered for clearing, and the preparation chain runs to the study window.
// Each stage logs the workstation's sentence.
//
// Every end reaches the user through the prompts, the dialogs or the window; run never throws.
// Whatever ends it, no study stays open without a window; an acquisition left incomplete and not
// continued removes the study with its files and its patient; after an incomplete copy the card is
// not offered for clearing, so that the recording can be acquired again.
class RecorderStudyRoad {
public:
    RecorderStudyRoad(database::TZazudiDatabase& database, IRoadDialogs& dialogs, IStudyWindowHost& host)
        : database_(database), dialogs_(dialogs), host_(host) {}

    void run();

private:
    void createAndPrepare(StudyDataAnswer answer);

    database::TZazudiDatabase& database_;
    IRoadDialogs& dialogs_;
    IStudyWindowHost& host_;
};

} // namespace zazudi::workflow
