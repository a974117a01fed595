#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "database/HeadingData.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::app {

// What the edit area holds: one heading as the user sees it.
struct HeadingFields {
    std::string name;
    std::string department;
    std::string data0;  // the memo's first line
    std::string data1;  // its second line
    std::string logo;
    std::string sign;
    bool printSign = false;
};

// The report headings and the seven institution settings that follow the default heading. Every
// accepted change rewrites the headings file at once.
class InstitutionHeadings {
public:
    explicit InstitutionHeadings(database::TZazudiDatabase& database) : database_(database) {}

    std::vector<database::HeadingData> rows;  // the working copy, in list order
    int selected = -1;
    bool adding = false;
    bool editing = false;

    // From the database's headings; the first row selected, browsing.
    void load();
    // The edit area for a row: the memo shows the non-empty data lines, first to last.
    HeadingFields fieldsOf(int row) const;
    bool hasSelection() const { return selected >= 0 && selected < static_cast<int>(rows.size()); }

    void beginAdd();
    void beginEdit();
    // Aceptar. False (the user has been told) when a new heading has no name: still adding.
    bool accept(const HeadingFields& fields);
    void cancel();
    // Eliminar after the user's Yes; nothing without a selection.
    void remove();
    // Predeterminado: the selected row, as the edit area shows it, becomes the default.
    void makeDefault(const HeadingFields& fields);

private:
    void writeSettings(const HeadingFields& fields);
    void store();

    database::TZazudiDatabase& database_;
};

class TFormInstitutionDataConfig : public QDialog {
    Q_OBJECT

public:
    TFormInstitutionDataConfig(QWidget* parent, database::TZazudiDatabase& database);

    InstitutionHeadings& headings() { return headings_; }

    void btAddClick();
    void btEditClick();
    void btDelClick();
    void btDefaultClick();
    void btOKClick();
    void btCancelClick();
    void Button1Click();
    void Button2Click();
    void memoDataChange();
    // What the edit area holds now.
    HeadingFields fields() const;

    QWidget* pnList;
    QTreeWidget* lvHeadings;
    QPushButton* btAdd;
    QPushButton* btEdit;
    QPushButton* btDel;
    QPushButton* btDefault;
    QWidget* pnEdit;
    QLineEdit* editInstitutionName;
    QLineEdit* editDepartment;
    QPlainTextEdit* memoData;
    QLineEdit* editLogo;
    QPushButton* Button1;
    QLineEdit* editSign;
    QPushButton* Button2;
    QCheckBox* cbSign;
    QLabel* imgLogo;
    QLabel* imgSign;
    QPushButton* btOK;
    QPushButton* btCancel;
    QPushButton* btClose;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillList();
    void showFields(const HeadingFields& fields, bool pictures);
    void setEditMode(bool on);
    void enableHeadingButtons(bool on);
    void clearFields();
    void choosePicture(QLineEdit* field, QLabel* image);
    // OK with a logo or signature that cannot be read: says which and why, and asks.
    bool picturesConfirmed();

    InstitutionHeadings headings_;
    bool filling_ = false;
};

// A picture file shown in a preview; a path that names no readable picture hides the preview.
// True when the picture is shown.
bool loadPicture(QLabel& image, const QString& path);
// Why the picture file at path cannot be shown or printed, translated; empty when it can, or
// when there is no path.
QString pictureProblem(const QString& path);

// The command: shows the dialog; every change was stored already.
void configInstitutionData(TFormInstitutionDataConfig& dialog);

} // namespace zazudi::app
