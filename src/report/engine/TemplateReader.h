#pragma once

#include <QString>
#include <string_view>

#include "report/engine/ReportTemplate.h"

namespace zazudi::report::engine {

// Reads the report's own XML template format:
//   <report [previewZoom printer]>
//     <dataSet name/> ...   (when any is declared, each band's dataSet must be one of them)
//     <page name left right top bottom [width height] [frame="top ..."]>
//       <band name kind="reportTitle|pageHeader|pageFooter|masterData|detailData" height
//             [dataSet] [stretch] [allowSplit] [notOnFirstSheet] [printIfDetailEmpty]>
//         <memo name left top width height [font size bold italic underline colour halign valign
//               wrap rotation autoWidth stretch fill] [shiftDown] [frame frameColour frameWidth]>text</memo>
//         <line .../> <rectangle ... fill/> <picture ... file/> <richText ... stretch/>
// Lengths are report units, margins and paper millimetres, colours "#rrggbb", flags "true"/"false".
// A fault throws platform::ZazudiError whose text names the line and the element
// ("report template line 7, <memo name="Title">: attribute "width" is not a number").
ReportTemplate parseTemplate(std::string_view xml);

// Reads a template from a file or a Qt resource (":/report/...").
ReportTemplate loadTemplate(const QString& path);

} // namespace zazudi::report::engine
