/*
 * Moves report headings between the headings XML and HeadingData records. Reading and writing both
 * pass through forEachField, which pairs each element name with its field, so the two directions
 * cannot drift apart.
 */
#include "database/HeadingsXml.h"

#include "database/DatabaseXml.h"

namespace zazudi::database {
namespace {

// The fields in the order of the file, which is not the order of the record.
template <typename Heading, typename Visit>
void forEachField(Heading& heading, Visit visit) {
    // Heading is deduced as const when writing and non-const when reading, so one list serves
    // both. A new field needs its line here to be stored at all.
    visit("name", heading.name);
    visit("department", heading.department);
    visit("logo", heading.logo);
    visit("data0", heading.data0);
    visit("data1", heading.data1);
    visit("sign", heading.sign);
    visit("printSign", heading.printSign);
    visit("selected", heading.selected);
}

} // namespace

void readHeadings(pugi::xml_node root, std::vector<HeadingData>& headings) {
    for (const pugi::xml_node element : root.children("heading")) {
        HeadingData heading;
        forEachField(heading, [element](const char* name, std::string& field) { field = getChildText(element, name); });
        headings.push_back(std::move(heading));
    }
}

void writeHeading(pugi::xml_node element, const HeadingData& heading) {
    forEachField(heading, [element](const char* name, const std::string& field) {
        appendTextElement(element, name, field);
    });
}

} // namespace zazudi::database
