#pragma once

#include <QRectF>
#include <QSizeF>
#include <memory>
#include <vector>

#include "report/engine/Band.h"
#include "report/engine/Frame.h"
#include "report/engine/ReportComponent.h"

namespace zazudi::report::engine {

// A page of the template: paper, margins and bands. It prints on as many sheets as its bands need.
class ReportPage : public ReportComponent {
public:
    explicit ReportPage(std::string name) : ReportComponent(std::move(name)) {}
    ReportPage(const ReportPage&) = delete;
    ReportPage& operator=(const ReportPage&) = delete;

    Band& addBand(std::unique_ptr<Band> band);
    const std::vector<std::unique_ptr<Band>>& bands() const noexcept { return bands_; }

    // Paper and margins in millimetres (A4 portrait by default).
    double paperWidthMm = 210.0;
    double paperHeightMm = 297.0;
    double leftMarginMm = 10.0;
    double rightMarginMm = 10.0;
    double topMarginMm = 10.0;
    double bottomMarginMm = 10.0;
    // Lines drawn on every sheet along the sides of the printable area.
    Frame frame;

    QSizeF paperSize() const noexcept;      // report units
    QRectF printableArea() const noexcept;  // report units, on the paper

private:
    std::vector<std::unique_ptr<Band>> bands_;
};

} // namespace zazudi::report::engine
