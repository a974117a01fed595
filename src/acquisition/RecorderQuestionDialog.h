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
    // The caption and the question are message ids; onYes runs guarded when "Sí" is pressed.
    RecorderQuestionDialog(QWidget* parent, const char* objectName, const char* caption, const char* question);

    // "Conexión: " and the connection.
    void showConnection(const std::string& connection);
    void keyPressEvent(QKeyEvent* event) override;
    virtual void btYesClick() = 0;
};

} // namespace zazudi::acquisition
