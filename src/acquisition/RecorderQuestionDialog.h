#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace zazudi::acquisition {

// A question about the recorder with the connection named below it, answered with "Sí" or "No".
// Closes with resultYes when the action was tried, resultNo on "No" or Esc, and Rejected from the
// close box.
class RecorderQuestionDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int resultYes = 6;
    static constexpr int resultNo = 7;

    void btNoClick() { done(resultNo); }

    QLabel* Label1;
    QLabel* labelDevice;
    QPushButton* btYes;
    QPushButton* btNo;

protected:
    // What Enter answers, and where the focus starts: "No" for a question whose "Sí" destroys
    // something, so that a hurried Enter keeps it.
    enum class DefaultAnswer { yes, no };

    // The caption and the question are message ids; onYes runs guarded when "Sí" is pressed.
    RecorderQuestionDialog(QWidget* parent, const char* objectName, const char* caption, const char* question,
                           DefaultAnswer answer = DefaultAnswer::yes);

    // "Conexión: " and the connection.
    void showConnection(const std::string& connection);
    void keyPressEvent(QKeyEvent* event) override;
    virtual void btYesClick() = 0;

private:
    QPushButton* defaultButton() const { return defaultAnswer_ == DefaultAnswer::yes ? btYes : btNo; }

    DefaultAnswer defaultAnswer_;
};

} // namespace zazudi::acquisition
