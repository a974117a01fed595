/*
 * Chooses and orders the classes shown by the class grid, and resolves a class id to the class
 * object behind it, including the special ids for unclassified and deleted beats.
 */
#include "components/BeatGridLists.h"

#include <algorithm>

#include "beats/BasicTypeLabels.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"

namespace zazudi::components {

std::vector<int> listClasses(beats::TBeatClassification& classification, std::string_view filter) {
    std::vector<beats::TBeatClass*> classes;
    // The classification itself keeps the position of this walk, so the pointers are gathered
    // first and sorted afterwards.
    for (beats::TBeatClass* cls = classification.getFirstClass(); cls != nullptr; cls = classification.getNextClass()) {
        if (filter.empty() || beats::sameLabel(cls->getLabel(), filter)) classes.push_back(cls);
    }
    // Ties by id, so that the grid does not reorder classes of equal size from one rebuild to the next.
    std::sort(classes.begin(), classes.end(), [](const beats::TBeatClass* a, const beats::TBeatClass* b) {
        // Classes 3, 7 and 1 with 12, 40 and 12 beats come out as 7, 1, 3.
        if (a->getBeatCount() != b->getBeatCount()) return a->getBeatCount() > b->getBeatCount();
        return a->getId() < b->getId();
    });
    std::vector<int> ids;
    ids.reserve(classes.size());
    for (const beats::TBeatClass* cls : classes) ids.push_back(cls->getId());
    return ids;
}

beats::TBeatClass* shownClass(beats::TBeatClassification* classification, int classId) {
    if (classification == nullptr) return nullptr;
    if (classId > 0) return classification->getClass(classId);
    if (classId == 0) return classification->getDefaultClass();
    if (classId == -1) return classification->getDeletedClass();
    // The grid's kNoClass (-999) ends here too.
    return nullptr;
}

} // namespace zazudi::components
