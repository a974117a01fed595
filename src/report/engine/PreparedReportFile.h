#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "report/engine/GraphicObject.h"
#include "report/engine/PreparedReport.h"

// A prepared report kept in a file, so that it opens again as it was prepared, without the study:
// every sheet with every item where it was laid out, texts with their lines, pictures as PNG,
// rich texts as HTML, and graphic objects by their class name with their state text. An XML file
// (platform/Cp1252Xml.h), replaced whole and atomically.
namespace zazudi::report::engine {

// Makes a kept graphic object again from its class name, object name and state text. It never
// throws for a text it cannot read: it gives an object that draws nothing and logs why.
using GraphicMaker =
    std::function<std::unique_ptr<GraphicObject>(const std::string& className, const std::string& name,
                                                 const std::string& state)>;

// The stamp says what the report was prepared from, so that a reader can tell whether it is still
// the report it would prepare. Throws "error writing file" (platform::ZazudiError) and keeps the
// file there was.
void writePreparedReport(const PreparedReport& report, const std::filesystem::path& file, std::string_view stamp = {});

// Null when a stamp is asked for and the file holds another. Throws "error opening file", "error
// reading file", XmlParseError, or "informe guardado dañado" for a well-formed file that holds no
// prepared report of this version (the detail says what is wrong).
std::unique_ptr<PreparedReport> readPreparedReport(const std::filesystem::path& file, const GraphicMaker& makeGraphic,
                                                   std::optional<std::string_view> stamp = std::nullopt);

} // namespace zazudi::report::engine
