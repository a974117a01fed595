/*
 * Keeps a template page's bands, owned by the page in the order they are added, and works out its
 * paper and printable area in report units from the millimetre fields at each call.
 */
#include "report/engine/ReportPage.h"

#include "report/engine/ReportUnits.h"

namespace zazudi::report::engine {

Band& ReportPage::addBand(std::unique_ptr<Band> band) {
    bands_.push_back(std::move(band));
    return *bands_.back();
}

QSizeF ReportPage::paperSize() const noexcept {
    return {mmToUnits(paperWidthMm), mmToUnits(paperHeightMm)};
}

QRectF ReportPage::printableArea() const noexcept {
    const QSizeF paper = paperSize();
    const double left = mmToUnits(leftMarginMm);
    const double top = mmToUnits(topMarginMm);
    return {left, top, paper.width() - left - mmToUnits(rightMarginMm),
            paper.height() - top - mmToUnits(bottomMarginMm)};
}

} // namespace zazudi::report::engine
