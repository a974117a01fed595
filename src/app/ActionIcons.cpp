/*
 * Draws the toolbar pictures with QPainter on a square of kSide units. commandIcon picks a drawing
 * function through drawingOf and runs it on a transparent pixmap. The drawings share the pen, beat
 * and page helpers, and each sets the pens it needs, since painter state carries over from one
 * call to the next within a picture.
 */
#include "app/ActionIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <functional>

namespace zazudi::app {

namespace {

constexpr int kSide = 64;  // drawn at twice the toolbar's size, scaled down by QIcon

const QColor kInk(0x2d, 0x3e, 0x50);
const QColor kTrace(0x1f, 0x8a, 0x70);
const QColor kAlert(0xc0, 0x39, 0x2b);
const QColor kPaper(0xfd, 0xfd, 0xfb);
const QColor kAccent(0x2e, 0x6d, 0xb4);

QPen pen(const QColor& colour, double width) {
    QPen p(colour, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// One heartbeat as a path across [x, x + width], its baseline at y, the R wave height high.
QPainterPath beat(double x, double y, double width, double height) {
    // The wave is laid out in tenths of the width, and y grows downwards, so subtracting raises
    // the line. With x 2, y 38, width 30 and height 26, w is 3 and the R peak lies at (17.3, 12).
    const double w = width / 10.0;
    QPainterPath path(QPointF(x, y));
    path.lineTo(x + 2 * w, y);
    // A quadratic curve reaches only half way to its control point, so this bump is 0.075 of the
    // height, and the later one, with 0.3, is 0.15.
    path.quadTo(x + 2.7 * w, y - 0.15 * height, x + 3.3 * w, y);
    path.lineTo(x + 4.2 * w, y);
    path.lineTo(x + 4.6 * w, y + 0.15 * height);
    path.lineTo(x + 5.1 * w, y - height);
    path.lineTo(x + 5.6 * w, y + 0.3 * height);
    path.lineTo(x + 6.0 * w, y);
    path.lineTo(x + 7.0 * w, y);
    path.quadTo(x + 7.9 * w, y - 0.3 * height, x + 8.8 * w, y);
    path.lineTo(x + width, y);
    return path;
}

void page(QPainter& p, const QRectF& rect) {
    p.setPen(pen(kInk, 2.5));
    p.setBrush(kPaper);
    p.drawRoundedRect(rect, 3, 3);
    // Clears the paper fill, otherwise the heartbeat paths drawn on the page next would be filled
    // as closed shapes.
    p.setBrush(Qt::NoBrush);
}

void drawEcg(QPainter& p) {
    p.setPen(pen(kTrace, 4));
    p.drawPath(beat(2, 38, 30, 26));
    // Starts at x 32, where the first beat ends, so the two join into one trace.
    p.drawPath(beat(32, 38, 30, 26));
}

void drawBeatData(QPainter& p) {
    page(p, QRectF(10, 6, 44, 52));
    p.setPen(pen(kTrace, 3));
    p.drawPath(beat(14, 24, 36, 12));
    p.setPen(pen(kInk, 3));
    for (int y : {36, 44, 52}) {
        p.drawLine(QPointF(17, y), QPointF(47, y));
    }
}

void drawCompressedEcg(QPainter& p) {
    p.setPen(pen(kTrace, 2.5));
    for (int row = 0; row < 4; ++row) {
        // Baselines fall at 14, 27, 40 and 53; the 13 between them leaves room for peaks 9 high.
        const double y = 14 + row * 13;
        for (int i = 0; i < 3; ++i) {
            p.drawPath(beat(4 + i * 19, y, 19, 9));
        }
    }
}

void drawClassification(QPainter& p) {
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Cells start at 6 and 33 and are 25 wide, leaving a gap of 2.
            const QRectF cell(6 + column * 27, 6 + row * 27, 25, 25);
            p.setPen(pen(kInk, 2));
            p.setBrush(row == 1 && column == 1 ? QColor(0xf6, 0xdd, 0xda) : kPaper);
            p.drawRect(cell);
            p.setPen(pen(row == 1 && column == 1 ? kAlert : kTrace, 2.5));
            // The cell's brush is still set, so the area the path encloses is filled in the cell's
            // own colour and only the line shows.
            p.drawPath(beat(cell.left() + 1, cell.bottom() - 7, 23, 13));
        }
    }
}

void drawArrhythmia(QPainter& p) {
    p.setPen(pen(kTrace, 3.5));
    p.drawPath(beat(2, 44, 20, 24));
    p.setPen(pen(kAlert, 3.5));
    // Begins at 18, before the first beat ends at 22, and stops at 34, well short of the next at
    // 40: an early beat followed by a pause.
    p.drawPath(beat(18, 44, 16, 32));
    p.setPen(pen(kTrace, 3.5));
    p.drawPath(beat(40, 44, 22, 24));
    p.setPen(pen(kAlert, 3));
    // Centred on the R peak of the early beat, which lies near (26, 12), and drawn as an outline
    // because no brush has been set.
    p.drawEllipse(QPointF(26, 24), 11, 17);
}

void drawAverage(QPainter& p) {
    for (int i = 0; i < 3; ++i) {
        QColor faint = kTrace;
        faint.setAlpha(90);
        p.setPen(pen(faint, 2.5));
        // Each faint copy shifts by 1.5 both ways and loses 3 in height, so the three stay
        // distinguishable behind the solid beat, which is drawn last to lie on top.
        p.drawPath(beat(4 + i * 1.5, 42 + i * 1.5 - 2, 56, 30 - i * 3));
    }
    p.setPen(pen(kInk, 4));
    p.drawPath(beat(5, 42, 56, 28));
}

void drawGraphics(QPainter& p) {
    p.setPen(pen(kInk, 3));
    p.drawLine(QPointF(8, 6), QPointF(8, 56));
    p.drawLine(QPointF(8, 56), QPointF(60, 56));
    p.setPen(pen(kAccent, 3.5));
    QPainterPath trend(QPointF(10, 40));
    const std::array<QPointF, 7> points = {QPointF(18, 30), QPointF(26, 36), QPointF(34, 18),
                                           QPointF(42, 26), QPointF(50, 14), QPointF(58, 22),
                                           QPointF(58, 22)};
    for (const QPointF& point : points) {
        trend.lineTo(point);
    }
    p.drawPath(trend);
}

void drawTables(QPainter& p) {
    page(p, QRectF(6, 8, 52, 48));
    p.setPen(pen(kInk, 2));
    for (double y : {20.0, 32.0, 44.0}) {
        p.drawLine(QPointF(6, y), QPointF(58, y));
    }
    p.drawLine(QPointF(24, 8), QPointF(24, 56));
    p.drawLine(QPointF(41, 8), QPointF(41, 56));
    // Filled after the lines so that it covers the column lines in the heading band; it ends at y
    // 19, just above the row line at 20.
    p.fillRect(QRectF(7.5, 9.5, 49, 9.5), QColor(0xd6, 0xe4, 0xf2));
}

void drawEvents(QPainter& p) {
    p.setPen(pen(kInk, 3.5));
    p.drawLine(QPointF(16, 6), QPointF(16, 58));
    QPainterPath flag(QPointF(16, 8));
    flag.lineTo(52, 16);
    flag.lineTo(16, 30);
    flag.closeSubpath();
    p.setPen(pen(kAlert, 2.5));
    p.setBrush(QColor(0xe7, 0x6f, 0x61));
    p.drawPath(flag);
}

void drawConclusion(QPainter& p) {
    page(p, QRectF(8, 6, 40, 52));
    p.setPen(pen(kInk, 2.5));
    for (int y : {18, 26, 34, 42}) {
        // The last line stops at 30 instead of 42, like the end of a paragraph, which also leaves
        // room for the pen stroke.
        p.drawLine(QPointF(14, y), QPointF(y == 42 ? 30 : 42, y));
    }
    p.setPen(pen(kAccent, 5));
    p.drawLine(QPointF(34, 54), QPointF(58, 26));
}

void drawText(QPainter& p, const char* text) {
    QFont font = p.font();
    // Sized in pixels, not points, so the letters keep their proportion to the picture whatever
    // the screen's resolution.
    font.setPixelSize(25);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kInk);
    // The text box ends at y 36, and the beat that the callers draw below it peaks at 54 - 16 =
    // 38, so the two do not collide.
    p.drawText(QRectF(0, 2, kSide, 34), Qt::AlignCenter, QString::fromLatin1(text));
}

void drawPr(QPainter& p) {
    drawText(p, "PR");
    p.setPen(pen(kTrace, 3));
    p.drawPath(beat(4, 54, 56, 16));
}

void drawQt(QPainter& p) {
    drawText(p, "QT");
    p.setPen(pen(kTrace, 3));
    p.drawPath(beat(4, 54, 56, 16));
}

void drawHrv(QPainter& p) {
    p.setPen(pen(kInk, 2));
    p.setBrush(kAccent);
    const std::array<int, 7> heights = {8, 18, 34, 46, 30, 16, 6};
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // Bars stand on y 58, so the top is 58 minus the height: 46 gives 12. A step of 7.5 for a
        // width of 7 keeps them apart.
        p.drawRect(QRectF(6 + static_cast<double>(i) * 7.5, 58 - heights[i], 7, heights[i]));
    }
}

void drawReport(QPainter& p) {
    page(p, QRectF(12, 4, 40, 56));
    p.setPen(pen(kInk, 2.5));
    p.drawLine(QPointF(18, 12), QPointF(40, 12));
    p.setPen(pen(kTrace, 2.5));
    p.drawPath(beat(16, 28, 32, 12));
    p.setPen(pen(kInk, 2));
    for (int y : {38, 44, 50}) {
        p.drawLine(QPointF(18, y), QPointF(46, y));
    }
}

void drawStudyData(QPainter& p) {
    p.setPen(pen(kInk, 2.5));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(4, 12, 56, 40), 4, 4);
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(20, 26), 6, 6);
    // Qt measures angles in sixteenths of a degree, counter-clockwise from three o'clock, so this
    // is the upper half of the ellipse: shoulders that start at y 32, where the head ends.
    p.drawPie(QRectF(10, 32, 20, 18), 0, 180 * 16);
    p.setPen(pen(kInk, 2.5));
    for (int y : {24, 32, 40}) {
        p.drawLine(QPointF(34, y), QPointF(54, y));
    }
}

void drawUpdateResults(QPainter& p) {
    p.setPen(pen(kAccent, 5));
    const QRectF circle(12, 12, 40, 40);
    // The arcs run from 30 to 180 and from 210 to 360 degrees, leaving two gaps of 30 degrees for
    // the arrowheads.
    p.drawArc(circle, 30 * 16, 150 * 16);
    p.drawArc(circle, 210 * 16, 150 * 16);
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    QPainterPath head1(QPointF(49, 4));
    head1.lineTo(56, 22);
    head1.lineTo(38, 20);
    head1.closeSubpath();
    p.drawPath(head1);
    // The first head turned half way round the centre (32, 32): each coordinate is 64 minus its
    // counterpart, so (49, 4) becomes (15, 60).
    QPainterPath head2(QPointF(15, 60));
    head2.lineTo(8, 42);
    head2.lineTo(26, 44);
    head2.closeSubpath();
    p.drawPath(head2);
}

std::function<void(QPainter&)> drawingOf(Command command) {
    switch (command) {
    case Command::ShowECG: return drawEcg;
    case Command::ShowData: return drawBeatData;
    case Command::ShowCompressedECG: return drawCompressedEcg;
    case Command::ShowClassification: return drawClassification;
    case Command::ShowArrhythmia: return drawArrhythmia;
    case Command::ShowAverage: return drawAverage;
    case Command::ShowGraphics: return drawGraphics;
    case Command::ShowTables: return drawTables;
    case Command::ShowEvents: return drawEvents;
    case Command::ShowConclusion: return drawConclusion;
    case Command::ShowPR: return drawPr;
    case Command::ShowHRV: return drawHrv;
    case Command::ShowQT: return drawQt;
    case Command::ShowReport: return drawReport;
    case Command::StudyData: return drawStudyData;
    case Command::StudyUpdateResults: return drawUpdateResults;
    // An empty function marks a command without a picture; commandIcon tests for it before
    // painting.
    default: return {};
    }
}

} // namespace

QIcon commandIcon(Command command) {
    const auto draw = drawingOf(command);
    if (!draw) {
        return {};
    }
    QPixmap pixmap(kSide, kSide);
    // A new pixmap's contents are undefined, so it has to be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // Painting must be finished before the pixmap is handed on, as the painter would otherwise
    // still be active on it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace zazudi::app
