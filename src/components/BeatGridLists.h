#pragma once

#include <string_view>
#include <vector>

namespace zazudi::beats {
class TBeatClass;
class TBeatClassification;
}

namespace zazudi::components {

// The ids of the classes the class grid lists: most member beats first, equal counts by id, and
// with a filter only the classes whose whole label equals it without regard to letter case ("V"
// lists no "V/1"); an empty filter lists every class.
std::vector<int> listClasses(beats::TBeatClassification& classification, std::string_view filter);

// The class the beat grid shows for an id: a class for id > 0, the unclassified beats for 0, the
// deleted beats for -1, none for any other id or a class that does not exist.
beats::TBeatClass* shownClass(beats::TBeatClassification* classification, int classId);

} // namespace zazudi::components
