#pragma once

#include <QWidget>

class QAction;
class QCommandLinkButton;
class QLabel;

namespace zazudi::dialogs {

// The start page (unit frHome) that fills the main window while no study window is open: a panel
// centred in the page with a picture, the product name, a subtitle and four command links for
// the first things a user does. The links belong to the main window's actions: each shows its
// action's caption and tooltip, follows its enabled state and runs it when clicked; the page
// itself handles no command.
class TFrameHome : public QWidget {
    Q_OBJECT

public:
    explicit TFrameHome(QWidget* parent = nullptr);

    // The actions of "Nuevo estudio", "Abrir estudio", "Organizador de estudios" and "Salir".
    void bindActions(QAction* fileNew, QAction* fileOpen, QAction* fileOrganizer, QAction* fileExit);

    QCommandLinkButton* sButtonNew() const noexcept { return sButtonNew_; }
    QCommandLinkButton* sButtonOpen() const noexcept { return sButtonOpen_; }
    QCommandLinkButton* sButtonStudyOrganizer() const noexcept { return sButtonStudyOrganizer_; }
    QCommandLinkButton* sButtonExit() const noexcept { return sButtonExit_; }
    QLabel* sLabel1() const noexcept { return sLabel1_; }
    QLabel* sLabel2() const noexcept { return sLabel2_; }

private:
    QWidget* Panel_ = nullptr;
    QLabel* sLabel1_ = nullptr;
    QLabel* sLabel2_ = nullptr;
    QCommandLinkButton* sButtonNew_ = nullptr;
    QCommandLinkButton* sButtonOpen_ = nullptr;
    QCommandLinkButton* sButtonStudyOrganizer_ = nullptr;
    QCommandLinkButton* sButtonExit_ = nullptr;
};

// Makes the button show the action's caption and tooltip and follow its enabled state from now
// on, and trigger the action when clicked.
void followAction(QCommandLinkButton& button, QAction& action);

} // namespace zazudi::dialogs
