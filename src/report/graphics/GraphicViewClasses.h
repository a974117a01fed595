#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "report/engine/GraphicObject.h"

// The report's graphic views by the class names a prepared report's file keeps them under.
namespace zazudi::report::graphics {

class TfrxCustomGraphicView;

// A new view of that class, with its defaults; null for a name no view has.
std::unique_ptr<TfrxCustomGraphicView> makeGraphicView(std::string_view className, std::string name);

// A kept view made again from its class name and state text. A class no view has, or a state
// text that cannot be read whole, gives a view with nothing to draw (the class's defaults; for an unknown
// class the base's placeholder, a red cross) and a line in the log: one damaged graphic never keeps
// the rest of a report from opening.
std::unique_ptr<engine::GraphicObject> restoreGraphicView(std::string_view className, const std::string& name,
                                                          std::string_view state);

} // namespace zazudi::report::graphics
