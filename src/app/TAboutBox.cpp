/*
 * Builds the about dialog and makes two plain labels act as links. The constructor lays out the
 * texts and installs the dialog as event filter on the panel and both links; eventFilter then
 * turns mouse moves into colour changes and left-button releases into clicks. A click goes through
 * open to openUrl_, which hands the address to the desktop unless setUrlOpener has replaced it.
 * Which link rows show depends on contact_, set at construction.
 */
#include "app/TAboutBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/ProductArt.h"
#include "app/VersionString.h"
#include "components/Guarded.h"
#include "components/Translate.h"
#include "dialogs/FormParts.h"
#include "dialogs/WaitCursor.h"

namespace zazudi::app {

using dialogs::formParts::boldLabel;

MakerContact MakerContact::installed() { return {ZAZUDI_SUPPORT_MAIL, ZAZUDI_WEB_SITE}; }

TAboutBox::TAboutBox(QWidget* parent, MakerContact contact)
    : QDialog(parent), openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      contact_(std::move(contact)) {
    setWindowTitle(_("Acerca de..."));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The members are bare pointers: each widget is owned and deleted by its Qt parent.
    Image3 = new QLabel(this);
    Image3->setPixmap(productPicture(112, 196));
    Image3->setAlignment(Qt::AlignTop);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without tracking, moves arrive only while a button is held, and a link would stay blue after
    // the pointer left it.
    Panel1->setMouseTracking(true);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setPixmap(programIcon(32));
    ProgramIcon->setFixedSize(32, 32);
    ApplicationName = boldLabel(QStringLiteral("Quenalt Zazudi"), Panel1);
    ProductVersion = new QLabel(
        fillText(_("versión %s (%s)"), {QString::fromStdString(versionString("ProductVersion")),
                                        QString::fromStdString(versionString("FileVersion"))}),
        Panel1);
    // One address is enough for the first text: with only a web site, the mail row is hidden below
    // and the site row stays.
    const bool anyContact = !contact_.supportMail.empty() || !contact_.webSite.empty();
    AboutText = boldLabel(
        anyContact ? _("Ante cualquier duda o sugerencia comuníquese con nuestro servicio técnico.")
                   : _("Ante cualquier duda o sugerencia comuníquese con el proveedor que le instaló el programa."),
        Panel1);
    AboutText->setWordWrap(true);
    AboutText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A wrapping label can be squeezed into a narrow column; this keeps its lines long when the
    // layout picks the size.
    AboutText->setMinimumWidth(250);
    Label2 = boldLabel(_("Servicio técnico: "), Panel1);
    TechSupport = new QLabel(QString::fromStdString(contact_.supportMail), Panel1);
    Label3 = boldLabel(_("Sitio web: "), Panel1);
    WebSite = new QLabel(QString::fromStdString(contact_.webSite), Panel1);
    for (QLabel* link : {TechSupport, WebSite}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setMouseTracking(true);
        link->installEventFilter(this);
    }
    Panel1->installEventFilter(this);
    // A move over any other text of the panel stays with that text: only the panel's own surface
    // gives the links their colour back.
    for (QLabel* label : {ProgramIcon, ApplicationName, ProductVersion, AboutText, Label2, Label3})
        label->setAttribute(Qt::WA_NoMousePropagation);

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(ApplicationName);
    names->addWidget(ProductVersion);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(ProgramIcon, 0, Qt::AlignTop);
    heading->addLayout(names, 1);

    auto* contacts = new QGridLayout;
    contacts->setHorizontalSpacing(4);
    contacts->addWidget(Label2, 0, 0);
    contacts->addWidget(TechSupport, 0, 1);
    contacts->addWidget(Label3, 1, 0);
    contacts->addWidget(WebSite, 1, 1);
    contacts->setColumnStretch(1, 1);
    // A link goes together with its caption, and the grid gives hidden widgets no room.
    for (QLabel* label : {Label2, TechSupport}) label->setVisible(!contact_.supportMail.empty());
    for (QLabel* label : {Label3, WebSite}) label->setVisible(!contact_.webSite.empty());

    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(12, 10, 12, 10);
    panelLayout->setSpacing(8);
    panelLayout->addLayout(heading);
    panelLayout->addWidget(AboutText, 1);
    panelLayout->addLayout(contacts);

    OKButton = new QPushButton(_("Cerrar"), this);
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    connect(OKButton, &QPushButton::clicked, this, components::guardedSlot([this] { accept(); }));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);

    auto* right = new QVBoxLayout;
    right->addWidget(Panel1, 1);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(Image3, 0, Qt::AlignTop);
    layout->addLayout(right, 1);
    // A fixed border: the dialog takes the size its texts need in the chosen language.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Gives both links their starting colour, so it must follow the creation of the two labels.
    Panel1MouseMove();
}

void TAboutBox::setLinkColour(QLabel* link, const QColor& colour) {
    // palette() gives read-only access, so a copy is changed and set back; the other colour roles
    // keep their values.
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, colour);
    link->setPalette(palette);
}

void TAboutBox::TechSupportMouseMove() { setLinkColour(TechSupport, QColor(0, 0, 255)); }

void TAboutBox::WebSiteMouseMove() { setLinkColour(WebSite, QColor(0, 0, 255)); }

void TAboutBox::Panel1MouseMove() {
    // Read from the dialog, not from a link, whose own palette may hold the blue at this moment.
    const QColor windowText = palette().color(QPalette::WindowText);
    setLinkColour(TechSupport, windowText);
    setLinkColour(WebSite, windowText);
}

void TAboutBox::open(const QUrl& url) {
    // The busy cursor while the desktop starts the mail program or the browser.
    const dialogs::WaitCursor busy;
    openUrl_(url);
}

void TAboutBox::TechSupportClick() {
    open(QUrl(QStringLiteral("mailto:") + QString::fromStdString(contact_.supportMail)));
}

// The scheme is added here, so the contact must hold the site without one.
void TAboutBox::WebSiteClick() { open(QUrl(QStringLiteral("http://") + WebSite->text())); }

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    const bool move = event->type() == QEvent::MouseMove;
    // The cast is reached only for a release event, which is a QMouseEvent; other buttons do
    // nothing.
    const bool release = event->type() == QEvent::MouseButtonRelease &&
                         static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (watched == Panel1 && move) {
        components::guarded([this] { Panel1MouseMove(); });
    } else if ((watched == TechSupport || watched == WebSite) && (move || release)) {
        const bool mail = watched == TechSupport;
        components::guarded([&] {
            if (move)
                mail ? TechSupportMouseMove() : WebSiteMouseMove();
            else
                mail ? TechSupportClick() : WebSiteClick();
        });
        // Consumed here, or the move would pass on to Panel1, whose branch would take the blue
        // away again.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::showEvent(QShowEvent* event) {
    // The base class may place the dialog itself, so the centring comes after it. The frame is
    // measured with its title bar, and the available area leaves out task bars: in an area of 1920
    // x 1040 at 0,0 a frame of 500 x 300 gets its top left corner at 710,370.
    QDialog::showEvent(event);
    if (const QScreen* shown = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace zazudi::app
