#pragma once

#include <QFont>
#include <QRect>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "components/ChartPanelLayout.h"
#include "platform/FormatSettings.h"
#include "report/engine/GraphicObject.h"

namespace zazudi::report::graphics {

// The base of the report's graphic views. A view is filled while the report is prepared (each
// view's setters copy what it shows) and the filled copy itself moves into the prepared sheet, so
// the preview, the printer and the PDF draw exactly what was filled, without the study and
// without any text form of the data. Drawing clips to the view's rectangle and leaves the painter
// as it found it; the sheet draws the frame after the content. The base draws a placeholder: a
// red rectangle with its diagonal.
class StateTextReader;
class StateTextWriter;

class TfrxCustomGraphicView : public engine::GraphicObject {
public:
    // Report units per millimetre.
    static constexpr double kUnitsPerMillimetre = 3.6;

    explicit TfrxCustomGraphicView(std::string name) : GraphicObject(std::move(name)) {}

    std::unique_ptr<engine::ReportObject> clone() const override;
    void draw(QPainter& painter, const engine::DrawContext& context) const final;

    std::string className() const override { return "TfrxCustomGraphicView"; }
    // The view's own items (writeState), then the separators of its scale numbers.
    std::string stateText() const final;
    // Gives the view what stateText wrote. A text it cannot read whole throws "estado dañado"
    // (platform::ZazudiError) and leaves the view partly filled: the caller drops it.
    void loadStateText(std::string_view text);

    double widthMM() const noexcept { return width() / kUnitsPerMillimetre; }
    double heightMM() const noexcept { return height() / kUnitsPerMillimetre; }

    // The views' font: Liberation Sans (metric twin of Arial), 8 points when printing, else a
    // pixel height of trunc(10 x scaleY), at least 1.
    static QFont viewFont(const engine::DrawContext& context);
    // The view's font height in device pixels on that painter.
    static int fontPixels(const QPainter& painter, const engine::DrawContext& context);
    // A chart's scales as the views draw them on that painter: the view's font, strips measured in
    // it (wide enough for widestPattern's labels) and a white ground.
    static void fitChartScales(components::ChartScaleLook& look, const QPainter& painter,
                               const engine::DrawContext& context, std::string_view widestPattern = {});
    // Lays the painter on the trace grid of the context (DrawContext::traceDpi, when coarser than
    // the device): translated to the device rectangle's corner and scaled by device pixels per
    // grid pixel. Gives the rectangle in grid pixels and sets cell to that scale (1 on the
    // device's own grid). The painter's font is set to the view's font in grid pixels.
    static QRect layOnTraceGrid(QPainter& painter, const QRect& device, const engine::DrawContext& context, double& cell);

    // The separators of the view's scale numbers: the report form gives those of the report's
    // language; a view never given any uses the desktop's.
    void setNumberForms(const platform::FormatSettings& forms) { numberForms_ = forms; }
    // For a renderer's state; null: the desktop's. Valid while the view lives.
    const platform::FormatSettings* numberForms() const noexcept { return numberForms_ ? &*numberForms_ : nullptr; }

protected:
    // The longest number pattern and title a state text gives back, in bytes.
    static constexpr std::size_t kPatternLength = 31;
    static constexpr std::size_t kTitleLength = 255;
    // Colours, styles and switches the setters store as given, whatever their value.
    static constexpr long long kLeastInt = std::numeric_limits<int>::min();
    static constexpr long long kMostInt = std::numeric_limits<int>::max();

    TfrxCustomGraphicView(const TfrxCustomGraphicView&) = default;

    // Draws the content inside device, in device pixels (the painter's transform is reset); the
    // painter's clip already holds it to device. The painter is saved and restored around the
    // call, also when it throws.
    virtual void drawGraphic(QPainter& painter, const QRect& device, const engine::DrawContext& context) const;
    // The view's part of its state text, and its reading back in the same order; the base has none.
    virtual void writeState(StateTextWriter& out) const;
    virtual void readState(StateTextReader& in);
    // A chart's scale look, as the charts' state texts hold it.
    static void writeLook(StateTextWriter& out, const components::ChartScaleLook& look);
    static void readLook(StateTextReader& in, components::ChartScaleLook& look);

private:
    std::optional<platform::FormatSettings> numberForms_;
};

} // namespace zazudi::report::graphics
