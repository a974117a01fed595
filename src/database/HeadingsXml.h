#pragma once

#include <vector>

#include <pugixml.hpp>

#include "database/HeadingData.h"

// The report headings file "HEADINGS": root "headingTable", one "heading" element per heading with
// eight text elements.
namespace zazudi::database {

// Appends one heading per direct child "heading" of the root, in document order; a field whose
// element is missing reads empty, and the fields may stand in any order.
void readHeadings(pugi::xml_node root, std::vector<HeadingData>& headings);

// Appends the heading's eight text elements to the element.
void writeHeading(pugi::xml_node element, const HeadingData& heading);

} // namespace zazudi::database
