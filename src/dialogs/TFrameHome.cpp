/*
 * Builds the start page and ties its links to actions owned elsewhere. The constructor centres a
 * painted panel, gives it a palette that its children inherit, and lays the links out at the top
 * right with the two labels at the bottom. bindActions then passes each link to followAction,
 * which copies the action's texts and enabled state, repeats that on each change and turns clicks
 * into triggers. Until then the links show their own captions and a click does nothing.
 */
#include "dialogs/TFrameHome.h"

#include <QAction>
#include <QCommandLinkButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "components/Translate.h"

namespace zazudi::dialogs {

namespace {

const QColor kSilver(0xc0, 0xc0, 0xc0);
const QColor kLinkText(0xf2, 0xf4, 0xf6);
const QColor kLinkTextDisabled(0x7f, 0x8c, 0x99);
// The ground a link takes under the pointer: lighter than the panel, dark enough for the link's text.
const QColor kLinkHover(0x34, 0x4e, 0x68);

// The panel's picture: a dark ground with a faint recording grid and an ECG trace running across,
// drawn so that it fills any size the translated texts ask for.
class HomePanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = rect();
        QLinearGradient ground(area.topLeft(), area.bottomRight());
        ground.setColorAt(0.0, QColor(0x22, 0x34, 0x46));
        ground.setColorAt(1.0, QColor(0x12, 0x1c, 0x26));
        painter.fillRect(area, ground);

        painter.setPen(QPen(QColor(255, 255, 255, 16), 1));
        for (double x = 0; x < area.width(); x += 20) {
            painter.drawLine(QPointF(x, 0), QPointF(x, area.height()));
        }
        for (double y = 0; y < area.height(); y += 20) {
            painter.drawLine(QPointF(0, y), QPointF(area.width(), y));
        }

        // A strip of beats across the left part, at two fifths of the height, fading out before
        // the links so as not to run behind their texts.
        const double base = area.height() * 0.4;
        const double beatWidth = 90;
        // Only whole beats are drawn. At the panel's least width of 500, traceEnd is 180 and two
        // beats of 90 fit; the 1 added in the loop's test keeps the second one if rounding puts
        // traceEnd just below 180.
        const double traceEnd = area.width() * 0.36;
        QPainterPath trace(QPointF(0, base));
        for (double x = 0; x + beatWidth <= traceEnd + 1; x += beatWidth) {
            // Each beat is laid out in tenths of its width, 9 pixels here, with smaller y going
            // up. A quadTo peak reaches half its control point's height, so base - 6 gives a bump
            // 3 pixels high and base - 12 one of 6. A beat ends on the baseline where the next
            // begins, which keeps the trace in one piece.
            const double w = beatWidth / 10;
            trace.lineTo(x + 2 * w, base);
            trace.quadTo(x + 2.7 * w, base - 6, x + 3.3 * w, base);
            trace.lineTo(x + 4.2 * w, base);
            trace.lineTo(x + 4.6 * w, base + 7);
            trace.lineTo(x + 5.1 * w, base - 46);
            trace.lineTo(x + 5.6 * w, base + 14);
            trace.lineTo(x + 6.0 * w, base);
            trace.lineTo(x + 7.0 * w, base);
            trace.quadTo(x + 7.9 * w, base - 12, x + 8.8 * w, base);
            trace.lineTo(x + beatWidth, base);
        }
        // Alpha falls from 220 at the left edge to 0 at traceEnd, so halfway across it is 110.
        QLinearGradient fade(QPointF(0, 0), QPointF(traceEnd, 0));
        fade.setColorAt(0.0, QColor(0x4f, 0xd1, 0xa5, 220));
        fade.setColorAt(1.0, QColor(0x4f, 0xd1, 0xa5, 0));
        painter.setPen(QPen(QBrush(fade), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(trace);
    }
};

enum class LinkPicture { NewStudy, OpenStudy, Organizer, Exit };

// The links' pictures, light on the dark ground.
QIcon linkIcon(LinkPicture picture) {
    // Twice the 32 by 32 size that makeLink sets, so a pen 4 wide shows about 2 wide in the link.
    constexpr int side = 64;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(kLinkText, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Each case draws its outline with this light pen first and then switches to the accent colour
    // for the mark, so the order of drawing matters.
    p.setPen(pen);
    const QColor accent(0x4f, 0xd1, 0xa5);
    switch (picture) {
    // The braces bound the path's scope: C++ does not let a later case label jump past an
    // initialised local variable.
    case LinkPicture::NewStudy: {
        QPainterPath sheet(QPointF(14, 6));
        sheet.lineTo(38, 6);
        sheet.lineTo(50, 18);
        sheet.lineTo(50, 58);
        sheet.lineTo(14, 58);
        sheet.closeSubpath();
        p.drawPath(sheet);
        p.setPen(QPen(accent, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 24), QPointF(32, 46));
        p.drawLine(QPointF(21, 35), QPointF(43, 35));
        break;
    }
    case LinkPicture::OpenStudy: {
        QPainterPath folder(QPointF(6, 16));
        folder.lineTo(24, 16);
        folder.lineTo(29, 22);
        folder.lineTo(58, 22);
        folder.lineTo(58, 54);
        folder.lineTo(6, 54);
        folder.closeSubpath();
        p.drawPath(folder);
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath beat(QPointF(12, 40));
        beat.lineTo(24, 40);
        beat.lineTo(28, 28);
        beat.lineTo(33, 48);
        beat.lineTo(37, 40);
        beat.lineTo(52, 40);
        p.drawPath(beat);
        break;
    }
    case LinkPicture::Organizer:
        p.drawRect(QRectF(8, 10, 48, 14));
        p.drawRect(QRectF(12, 24, 40, 32));
        p.setPen(QPen(accent, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 34), QPointF(40, 34));
        break;
    case LinkPicture::Exit: {
        p.drawLine(QPointF(30, 8), QPointF(12, 8));
        p.drawLine(QPointF(12, 8), QPointF(12, 56));
        p.drawLine(QPointF(12, 56), QPointF(30, 56));
        p.setPen(QPen(accent, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(24, 32), QPointF(56, 32));
        QPainterPath head(QPointF(44, 20));
        head.lineTo(56, 32);
        head.lineTo(44, 44);
        p.drawPath(head);
        break;
    }
    }
    // The painter must let go of the pixmap before it is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

QCommandLinkButton* makeLink(const char* caption, const char* secondLine, LinkPicture picture,
                             const char* name, QWidget* parent) {
    auto* button = new QCommandLinkButton(_(caption), _(secondLine), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(linkIcon(picture));
    button->setIconSize(QSize(32, 32));
    button->setMinimumSize(290, 65);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

} // namespace

TFrameHome::TFrameHome(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrameHome"));
    // The outer cell keeps the panel centred however large the window is.
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("OuterPanel"));

    Panel_ = new HomePanel(this);
    Panel_->setObjectName(QStringLiteral("Panel"));
    Panel_->setMinimumSize(500, 375);
    // Fixed holds the panel at its layout's size hint, though not under the 500 by 375 minimum, so
    // longer texts make it grow while a larger window does not.
    Panel_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    outer->addWidget(Panel_, 0, 0, Qt::AlignCenter);

    QPalette palette = Panel_->palette();
    palette.setColor(QPalette::WindowText, kSilver);
    palette.setColor(QPalette::ButtonText, kLinkText);
    // Has to follow the line above: setColor without a group sets the disabled colour too and
    // would overwrite this one.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, kLinkTextDisabled);
    palette.setColor(QPalette::Button, kLinkHover);
    Panel_->setPalette(palette);

    // followAction later replaces the caption but not the second line, so the descriptions given
    // here stay.
    sButtonNew_ = makeLink("&Nuevo estudio", "Crea un nuevo estudio a partir de una grabación",
                           LinkPicture::NewStudy, "sButtonNew", Panel_);
    sButtonOpen_ = makeLink("&Abrir estudio", "Abre un estudio existente para revisión/edición",
                            LinkPicture::OpenStudy, "sButtonOpen", Panel_);
    sButtonStudyOrganizer_ =
        makeLink("&Organizador de estudios...",
                 "Permite archivar estudios, recuperar estudios archivados y eliminar estudios",
                 LinkPicture::Organizer, "sButtonStudyOrganizer", Panel_);
    sButtonExit_ = makeLink("Salir", "Salir de la aplicación", LinkPicture::Exit, "sButtonExit", Panel_);

    // The product's name is never translated.
    sLabel1_ = new QLabel(QStringLiteral("Quenalt Zazudi"), Panel_);
    sLabel1_->setObjectName(QStringLiteral("sLabel1"));
    sLabel1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont nameFont(QStringLiteral("RotisSemiSerif55"));
    // The hint lets Qt pick another serif face where the named family is not installed.
    nameFont.setStyleHint(QFont::Serif);
    nameFont.setPixelSize(27);
    nameFont.setBold(true);
    sLabel1_->setFont(nameFont);

    sLabel2_ = new QLabel(_("Sistema de Monitoreo ECG ambulatorio de 3 canales "), Panel_);
    sLabel2_->setObjectName(QStringLiteral("sLabel2"));
    sLabel2_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sLabel2_->setWordWrap(true);
    QFont subtitleFont(QStringLiteral("Tahoma"));
    subtitleFont.setStyleHint(QFont::SansSerif);
    subtitleFont.setPixelSize(16);
    sLabel2_->setFont(subtitleFont);

    auto* links = new QVBoxLayout;
    links->setSpacing(4);
    for (QCommandLinkButton* link : {sButtonNew_, sButtonOpen_, sButtonStudyOrganizer_, sButtonExit_}) {
        links->addWidget(link);
    }
    auto* top = new QHBoxLayout;
    // The stretch pushes the links to the right, off the trace. In a panel 500 wide, links 290
    // wide start at 500 - 16 - 290 = 194, past the trace's end at 180.
    top->addStretch(1);
    top->addLayout(links);

    auto* panelLayout = new QVBoxLayout(Panel_);
    panelLayout->setContentsMargins(20, 16, 16, 18);
    panelLayout->addLayout(top);
    panelLayout->addStretch(1);
    panelLayout->addWidget(sLabel1_);
    panelLayout->addWidget(sLabel2_);
}

// To be called once for a page: a further call adds connections without dropping the earlier ones,
// so one click would trigger both the old and the new action.
void TFrameHome::bindActions(QAction* fileNew, QAction* fileOpen, QAction* fileOrganizer, QAction* fileExit) {
    followAction(*sButtonNew_, *fileNew);
    followAction(*sButtonOpen_, *fileOpen);
    followAction(*sButtonStudyOrganizer_, *fileOrganizer);
    followAction(*sButtonExit_, *fileExit);
}

void followAction(QCommandLinkButton& button, QAction& action) {
    // The references stay valid for as long as the lambda can run: the connection ends with the
    // action, its sender, or with the button, its context object.
    const auto follow = [&button, &action] {
        // Unless set explicitly, iconText() is the action's text without mnemonic and dots:
        // "&Organizador de estudios..." shows as "Organizador de estudios".
        button.setText(action.iconText());
        button.setToolTip(action.toolTip());
        button.setStatusTip(action.statusTip());
        button.setEnabled(action.isEnabled());
    };
    // The changed signal reports later changes only, so the present state is copied once here.
    follow();
    QObject::connect(&action, &QAction::changed, &button, follow);
    QObject::connect(&button, &QCommandLinkButton::clicked, &action, &QAction::trigger);
}

} // namespace zazudi::dialogs
