/*
 * Turns a class name into a graphic view and, for a stored view, loads its state text into it.
 * Restoring goes through the same factory as making a new view, so a class added there can be
 * restored as well. A failure to build or load is logged and answered with a substitute view under
 * the same name.
 */
#include "report/graphics/GraphicViewClasses.h"

#include <exception>

#include "log/Traza.h"
#include "platform/ZazudiError.h"
#include "report/graphics/TfrxCustomGraphicView.h"
#include "report/graphics/TfrxEcgView.h"
#include "report/graphics/TfrxFullDisclosureView.h"
#include "report/graphics/TfrxHistogramView.h"
#include "report/graphics/TfrxPlot3DView.h"
#include "report/graphics/TfrxPlotView.h"
#include "report/graphics/TfrxSignalView.h"
#include "report/graphics/TfrxTrendView.h"

namespace zazudi::report::graphics {

// The comparison is exact, case included. The name is moved only in the branch that matches, and a
// null result tells restoreGraphicView that the class is unknown.
std::unique_ptr<TfrxCustomGraphicView> makeGraphicView(std::string_view className, std::string name) {
    if (className == "TfrxEcgView") return std::make_unique<TfrxEcgView>(std::move(name));
    if (className == "TfrxSignalView") return std::make_unique<TfrxSignalView>(std::move(name));
    if (className == "TfrxFullDisclosureView") return std::make_unique<TfrxFullDisclosureView>(std::move(name));
    if (className == "TfrxTrendView") return std::make_unique<TfrxTrendView>(std::move(name));
    if (className == "TfrxHistogramView") return std::make_unique<TfrxHistogramView>(std::move(name));
    if (className == "TfrxPlotView") return std::make_unique<TfrxPlotView>(std::move(name));
    if (className == "TfrxPlot3DView") return std::make_unique<TfrxPlot3DView>(std::move(name));
    if (className == "TfrxCustomGraphicView") return std::make_unique<TfrxCustomGraphicView>(std::move(name));
    return nullptr;
}

std::unique_ptr<engine::GraphicObject> restoreGraphicView(std::string_view className, const std::string& name,
                                                          std::string_view state) {
    log::Traza& traza = log::Traza::getInstance();
    // The name is passed as a copy because the log lines and the substitute view below still need
    // it.
    std::unique_ptr<TfrxCustomGraphicView> view = makeGraphicView(className, name);
    if (!view) {
        // The class name is copied into a string for the log because a string_view need not end in
        // a null character, which %s relies on.
        traza.print(log::modules::GUI, "Informe guardado: el objeto %s es de una clase desconocida (%s); se dibuja vacio",
                  name.c_str(), std::string(className).c_str());
        return std::make_unique<TfrxCustomGraphicView>(name);
    }
    try {
        // Loading may throw after part of the view has been set, so the view is returned only once
        // the whole call has succeeded.
        view->loadStateText(state);
        return view;
    } catch (const platform::ZazudiError& error) {
        // Caught apart from other exceptions because this type also carries a detail text, which
        // is added to the log line.
        traza.print(log::modules::GUI, "Informe guardado: el estado de %s (%s) no se puede leer: %s; se dibuja vacio",
                  name.c_str(), std::string(className).c_str(), (std::string(error.what()) + ": " + error.detail()).c_str());
    } catch (const std::exception& error) {
        traza.print(log::modules::GUI, "Informe guardado: el estado de %s (%s) no se puede leer: %s; se dibuja vacio",
                  name.c_str(), std::string(className).c_str(), error.what());
    }
    // The half-read view goes: what stands in its place has nothing of the damaged text.
    return makeGraphicView(className, name);
}

} // namespace zazudi::report::graphics
