#pragma once

#include <array>
#include <string>
#include <vector>

#include <pugixml.hpp>

// The auxiliary tables file "AUXTABLES": the six pick lists of the study data dialog under the root
// "AuxiliarTables".
namespace zazudi::database {

// The six lists in the order of the file: plans, doctors, refers, treatment, medication, comments.
using AuxTableLists = std::array<std::vector<std::string>*, 6>;

// Appends to each list the entries of every direct child of the root with its table's name, in
// document order. Only "Plan" elements are plans; in the other tables every child element is an
// entry, whatever its name. An entry is the whole text of its element.
void readAuxTables(pugi::xml_node root, const AuxTableLists& lists);

// Appends the six table elements, always all six, each with one element per entry.
void writeAuxTables(pugi::xml_node root, const AuxTableLists& lists);

} // namespace zazudi::database
