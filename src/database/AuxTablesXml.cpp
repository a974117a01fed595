/*
 * Reads and writes the pick lists through one table of element names, so both directions use the
 * same names. A list is matched to its table by position alone: the order of kTables must stay
 * that of AuxTableLists.
 */
#include "database/AuxTablesXml.h"

#include <string_view>

#include "database/DatabaseXml.h"
#include "platform/Cp1252Xml.h"

namespace zazudi::database {
namespace {

// The entry name is always used for writing, but checked on reading only where onlyNamedEntries is
// set.
struct AuxTableFormat {
    const char* table;
    const char* entry;
    bool onlyNamedEntries;
};

constexpr std::array<AuxTableFormat, 6> kTables = {{
    {"PlansTable", "Plan", true},
    {"DoctorsTable", "Doctors", false},
    {"RefersTable", "Refers", false},
    {"TreatmentTable", "Treatment", false},
    {"MedicationTable", "Medication", false},
    {"CommentsTable", "Comments", false},
}};

} // namespace

void readAuxTables(pugi::xml_node root, const AuxTableLists& lists) {
    for (std::size_t index = 0; index < kTables.size(); ++index) {
        const AuxTableFormat& format = kTables[index];
        for (const pugi::xml_node table : root.children(format.table)) {
            for (const pugi::xml_node entry : table.children()) {
                // Comments and loose text between the entries are nodes too and must not become
                // entries.
                if (entry.type() != pugi::node_element) continue;
                if (format.onlyNamedEntries && std::string_view(entry.name()) != format.entry) continue;
                lists[index]->push_back(platform::textContent(entry));
            }
        }
    }
}

void writeAuxTables(pugi::xml_node root, const AuxTableLists& lists) {
    for (std::size_t index = 0; index < kTables.size(); ++index) {
        pugi::xml_node table = root.append_child(kTables[index].table);
        // An empty list leaves its table element without children.
        for (const std::string& entry : *lists[index]) appendTextElement(table, kTables[index].entry, entry);
    }
}

} // namespace zazudi::database
