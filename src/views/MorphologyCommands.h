#pragma once

#include <string>

namespace zazudi::components {
class BeatClassGridControl;
class BeatSelectionGridControl;
} // namespace zazudi::components
namespace zazudi::study {
class TZazudiStudy;
}

namespace zazudi::views {

// Which of the morphology view's commands apply now.
struct MorphologyEnabling {
    bool reclassifyBeat = false;
    bool deleteBeat = false;
    bool undeleteBeat = false;
    bool deleteGroup = false;
    bool reclassifyClass = false;
};

// The beat and class edits of the morphology view, on the study's own operations and on what the two
// grids hold (their focus, shown class, current entry and flags); no widget. An edit of several beats
// or classes is one operation over their ids, so the study tells its observers once; the flags it
// acted on are cleared after it. Each command is checked again here, whatever enabled it: one reached
// on the false-beat grid or without a current entry does nothing. The confirmations go through the
// prompt interface; anything but Yes leaves the study as it was.
class MorphologyCommands {
public:
    MorphologyCommands(study::TZazudiStudy& study, components::BeatClassGridControl& classGrid,
                       components::BeatSelectionGridControl& beatGrid);

    MorphologyEnabling enabling() const;

    // The current beat, or every flagged beat together, into one new class with the label at that
    // index of the label list.
    void reclassifyBeats(int labelIndex);
    // The current class, or every flagged class, takes the label.
    void reclassifyClasses(int labelIndex);
    // The current beat (without a question) or the flagged beats (asked, with their number) become
    // false beats.
    void deleteBeats();
    // Every beat of the current class, or of the flagged classes, becomes a false beat; always asked.
    void deleteGroups();
    // The current false beat becomes a beat again.
    void restoreBeat();

private:
    std::string labelAt(int labelIndex) const;

    study::TZazudiStudy& study_;
    components::BeatClassGridControl& classGrid_;
    components::BeatSelectionGridControl& beatGrid_;
};

} // namespace zazudi::views
