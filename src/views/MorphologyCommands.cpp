/*
 * Carries out the edits of the morphology view by turning what the two grids hold into calls on
 * the study. Apart from restoreBeat, which takes a single beat, a command reads the flagged ids
 * first and falls back on the current entry when there are none. The class id shown by the beat
 * grid tells the cases apart: negative for false beats, 0 for unclassified beats, above 0 for a
 * real class. Flags are cleared only after the study has been called, so a refused question leaves
 * them in place.
 */
#include "views/MorphologyCommands.h"

#include <cstdint>
#include <vector>

#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "components/BeatClassGridControl.h"
#include "components/BeatSelectionGridControl.h"
#include "components/Translate.h"
#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "study/TZazudiStudy.h"

namespace zazudi::views {
namespace {

bool confirmed(const std::string& question) {
    return platform::prompts().message(platform::MessageKind::Confirmation, question,
                                       platform::MessageButton::Yes | platform::MessageButton::No,
                                       platform::MessageButton::No) == platform::MessageButton::Yes;
}

log::Traza& trace() {
    return log::Traza::getInstance();
}

} // namespace

MorphologyCommands::MorphologyCommands(study::TZazudiStudy& study, components::BeatClassGridControl& classGrid,
                                       components::BeatSelectionGridControl& beatGrid)
    : study_(study), classGrid_(classGrid), beatGrid_(beatGrid) {}

MorphologyEnabling MorphologyCommands::enabling() const {
    MorphologyEnabling enabling;
    // Beat commands need the focus in the beat grid and group commands need it in the class grid,
    // so a selection left in the other grid enables nothing.
    const bool onBeats = beatGrid_.grid().focused() && beatGrid_.selectedBeatId() >= 0;
    const int shown = beatGrid_.selectedClassId();
    // Class 0 is let in here because unclassified beats can be relabelled or deleted one by one;
    // the group commands below demand an id above 0.
    enabling.reclassifyBeat = enabling.deleteBeat = onBeats && shown >= 0;
    // Restoring works on the current beat alone, so it is off as soon as anything is flagged.
    enabling.undeleteBeat = onBeats && shown < 0 && beatGrid_.getMultipleSelectionCount() == 0;
    const bool onClasses = classGrid_.grid().focused();
    enabling.deleteGroup = onClasses && classGrid_.selectedClassId() > 0;
    enabling.reclassifyClass = onClasses && shown > 0;
    return enabling;
}

std::string MorphologyCommands::labelAt(int labelIndex) const {
    // A missing classification and an index without a label both end as an empty string, which the
    // two reclassify commands take as nothing to do.
    const char* label = study_.beatClassification ? study_.beatClassification->getLabel(labelIndex) : nullptr;
    return label ? std::string(label) : std::string();
}

void MorphologyCommands::reclassifyBeats(int labelIndex) {
    const std::string label = labelAt(labelIndex);
    if (label.empty() || beatGrid_.selectedClassId() < 0) return;
    // The ids are held in a local vector, so they are still there for the trace after the study
    // has changed.
    const std::vector<int> flagged = beatGrid_.getMultipleSelectionBeats();
    if (flagged.empty()) {
        const int beat = beatGrid_.selectedBeatId();
        if (beat < 0) return;
        study_.moveBeatToNewClass(beat, label, true);
        trace().print(log::modules::GUI, "Morfologias.Reclasificar latido: ID: '%d' Tipo: '%s'", beat, label.c_str());
        return;
    }
    study_.moveBeatsToNewClass(flagged, label);
    // The trace names only the first id and the number of beats, not the whole list.
    trace().print(log::modules::GUI, "Morfologias.Reclasificar latidos seleccionados. ID: '%d' Cantidad: '%d' Tipo: '%s'",
                  flagged.front(), static_cast<int>(flagged.size()), label.c_str());
    beatGrid_.clearMultipleSelection();
}

void MorphologyCommands::reclassifyClasses(int labelIndex) {
    const std::string label = labelAt(labelIndex);
    if (label.empty()) return;
    const std::vector<int> flagged = classGrid_.getMultipleSelectionClasses();
    if (flagged.empty()) {
        const int cls = classGrid_.selectedClassId();
        // Ids of 0 and below stand for the unclassified and the false beats, which carry no label
        // of their own to change.
        if (cls <= 0) return;
        study_.labelClass(cls, label);
        trace().print(log::modules::GUI, "Morfologias.Reclasificar Grupo: ID: '%d' Tipo: '%s'", cls, label.c_str());
        return;
    }
    study_.labelClasses(flagged, label);
    trace().print(log::modules::GUI, "Morfologias.Reclasificar Grupos seleccionados. ID: '%d' Cantidad: '%d' Tipo: '%s'",
                  flagged.front(), static_cast<int>(flagged.size()), label.c_str());
    classGrid_.clearMultipleSelection();
}

void MorphologyCommands::deleteBeats() {
    // Beats shown under a negative class are false already.
    if (beatGrid_.selectedClassId() < 0) return;
    const std::vector<int> flagged = beatGrid_.getMultipleSelectionBeats();
    if (flagged.empty()) {
        const int beat = beatGrid_.selectedBeatId();
        if (beat < 0) return;
        study_.deleteBeat(beat, true);
        trace().print(log::modules::GUI, "Morfologias.Falso latido: '%d'", beat);
        return;
    }
    const int count = static_cast<int>(flagged.size());
    // Only the flagged path asks; the single beat above has returned by now. A refusal leaves
    // before the study or the flags are touched.
    if (!confirmed(fillText(_("Se eliminarán %i latido(s) seleccionado(s). ¿Continuar?"), {QString::number(count)})
                       .toStdString()))
        return;
    study_.deleteBeats(flagged);
    trace().print(log::modules::GUI, "Morofologias.Falso latido.Seleccion multiple: Latido: '%d' Cantidad: '%d'",
                  flagged.front(), count);
    beatGrid_.clearMultipleSelection();
}

void MorphologyCommands::deleteGroups() {
    std::vector<int> classes = classGrid_.getMultipleSelectionClasses();
    const bool several = !classes.empty();
    if (!confirmed(several ? platform::tr("Se eliminarán todos los latidos de los grupos seleccionados. ¿Continuar?")
                           : platform::tr("Se eliminarán todos los latidos del grupo seleccionado. ¿Continuar?")))
        return;
    // The current id may be 0 or below. The test in the loop then drops it, the beat list stays
    // empty and the study is not called.
    if (!several) classes.push_back(classGrid_.selectedClassId());
    std::vector<std::int32_t> beats;
    for (const int id : classes) {
        // A class emptied by an edit since it was flagged is gone: passed over.
        const beats::TBeatClass* cls = id > 0 && study_.beatClassification ? study_.beatClassification->getClass(id) : nullptr;
        // The ids of all the classes are gathered before anything is deleted, so no class is read
        // while the deletion changes it. Classes of 10 and 4 beats end in one call with 14 ids.
        // The two iterators come from separate calls of getBeatIds, which must therefore return a
        // reference to the same container.
        if (cls) beats.insert(beats.end(), cls->getBeatIds().begin(), cls->getBeatIds().end());
    }
    if (!beats.empty()) study_.deleteBeats(beats);
    // The flags go even when the flagged classes had no beats left, since they then point at
    // nothing useful.
    if (several) classGrid_.clearMultipleSelection();
}

void MorphologyCommands::restoreBeat() {
    const int beat = beatGrid_.selectedBeatId();
    // Checks the reverse of the delete commands: a negative shown class is required here, together
    // with a current beat and no flags.
    if (beatGrid_.selectedClassId() >= 0 || beat < 0 || beatGrid_.getMultipleSelectionCount() > 0) return;
    study_.restoreBeat(beat, true);
    trace().print(log::modules::GUI, "Morfologias.Recuperar latido: '%d'", beat);
}

} // namespace zazudi::views
