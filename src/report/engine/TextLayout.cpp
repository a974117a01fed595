/*
 * Builds the fonts of the report and turns a text into positioned lines, both in report units. A
 * font is made at its first request and kept with its metrics. The layout then measures with those
 * metrics and returns each line's baseline origin together with the size of the whole text. Fonts
 * and line breaking share one measuring device, so widths agree between the short path and the
 * wrapped one.
 */
#include "report/engine/TextLayout.h"

#include <QImage>
#include <QTextLayout>
#include <algorithm>

#include "report/engine/ReportUnits.h"

namespace zazudi::report::engine {

namespace {

// A wrapped line keeps the blank it broke at; drawn, it would only shift a right-aligned line.
QString withoutTrailingBlanks(QString text) {
    // A line of blanks alone ends up empty, hence the test before back().
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

const ReportFont& TextLayout::font(const FontSpec& wanted) {
    // The key holds the family as asked for, so "Arial" and "Liberation Sans" get separate entries
    // even though they build the same font.
    const auto key = std::make_tuple(wanted.family, wanted.size, wanted.bold, wanted.italic, wanted.underline);
    if (const auto found = fonts_.find(key); found != fonts_.end())
        return found->second;
    QFont font(QString::fromStdString(wanted.family == "Arial" ? std::string("Liberation Sans") : wanted.family));
    // Points at 96 dots per inch: the em is wanted.size report units.
    font.setPointSizeF(wanted.size * 72.0 / unitsPerInch);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    // A std::map does not move its entries when others are added, so the returned reference stays
    // good as long as this object lives.
    return fonts_.emplace(key, ReportFont{font, QFontMetricsF(font, &reportDevice())}).first->second;
}

QPaintDevice& TextLayout::reportDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // Qt wants whole dots per metre: 96 / 0.0254 is 3779.5, and adding 0.5 before the cut
        // rounds it to 3780.
        const int dotsPerMetre = int(unitsPerInch / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

LaidOutText TextLayout::layout(const QString& text, const ReportFont& font, double width, bool wrap, HAlign align) {
    LaidOutText result;
    // Most texts are one short line (table cells): measured without a line breaker.
    if (!text.contains(QLatin1Char('\n'))) {
        const double textWidth = font.metrics.horizontalAdvance(text);
        if (!wrap || textWidth <= width) {
            // Unwrapped text wider than the box gets a negative x here: 120 wide in 100, it starts
            // at -10 when centred and at -20 when right-aligned.
            const double x = align == HAlign::centre  ? (width - textWidth) / 2
                             : align == HAlign::right ? width - textWidth
                                                      : 0.0;
            result.lines.push_back({QPointF(x, font.metrics.ascent()), text});
            result.size = QSizeF(textWidth, font.metrics.height());
            return result;
        }
    }
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Declared outside the paragraph loop, so each paragraph continues below the one before and
    // the final value is the height of the whole text.
    double y = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font.font, &reportDevice());
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Unwrapped text still needs a line width: one no text reaches.
            line.setLineWidth(wrap ? std::max(width, 1.0) : 1e6);
            line.setPosition(QPointF(0, y));
            const double lineWidth = line.naturalTextWidth();
            double x = 0;
            if (align == HAlign::centre)
                x = (width - lineWidth) / 2;
            else if (align == HAlign::right)
                x = width - lineWidth;
            result.lines.push_back(
                {QPointF(x, y + line.ascent()),
                 withoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength()))});
            result.size.setWidth(std::max(result.size.width(), lineWidth));
            y += line.height();
        }
        layout.endLayout();
    }
    result.size.setHeight(y);
    return result;
}

} // namespace zazudi::report::engine
