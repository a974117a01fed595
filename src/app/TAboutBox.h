#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>
#include <string>

class QFrame;
class QLabel;
class QPushButton;

namespace zazudi::app {

// The maker's support mail address and web site name, the same in every language. Each installation
// sets them when it is built (ZAZUDI_SUPPORT_MAIL and ZAZUDI_WEB_SITE): a build without them shows no
// address rather than one that reaches nobody.
struct MakerContact {
    std::string supportMail;
    std::string webSite;

    static MakerContact installed();
};

// The dialog "Acerca de..." (unit fAbout): the product name, the product and file versions, an
// invitation to write to technical support, and two links, the support mail address and the
// maker's web site, that open a new mail or the site (a link without its address is left out, and
// without both the user is sent to the supplier). Made once at start-up, after the main window
// has chosen the language, so its texts are in that language for the whole run.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr, MakerContact contact = MakerContact::installed());

    // Hands an address to the desktop; tests install their own. The answer is not looked at: a
    // desktop without a mail program or browser leaves the dialog as it was.
    using UrlOpener = std::function<bool(const QUrl&)>;
    void setUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }

    // The pointer over a link turns it blue; over the panel outside the labels both links take the
    // window-text colour again.
    void TechSupportMouseMove();
    void WebSiteMouseMove();
    void Panel1MouseMove();
    // Open "mailto:" + the support address, or the web site, under the busy cursor.
    void TechSupportClick();
    void WebSiteClick();

    QLabel* ApplicationName;
    QLabel* ProductVersion;
    QLabel* AboutText;
    QLabel* Label2;
    QLabel* TechSupport;
    QLabel* Label3;
    QLabel* WebSite;
    QLabel* Image3;
    QLabel* ProgramIcon;
    QFrame* Panel1;
    QPushButton* OKButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void open(const QUrl& url);
    void setLinkColour(QLabel* link, const QColor& colour);

    UrlOpener openUrl_;
    MakerContact contact_;
};

} // namespace zazudi::app
