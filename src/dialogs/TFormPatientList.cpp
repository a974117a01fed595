/*
 * Shows the patient records in a table where one can be chosen, added, edited, deleted or sorted.
 * The rows, the selection and the order belong to the PatientList base, and the widget only
 * mirrors them. A selection in the widget goes to selectRow, while each record command or header
 * click calls a base method and then refresh, which rebuilds the widget and puts the selection
 * back. The override runPatientData carries a record into the patient data dialog and back.
 */
#include "dialogs/TFormPatientList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "components/Guarded.h"
#include "components/Translate.h"
#include "dialogs/FormParts.h"
#include "dialogs/ModalRunner.h"

namespace zazudi::dialogs {

// The patient data dialog is a child of this one and the same instance serves every add and edit,
// so its input must be set again before each use.
TFormPatientList::TFormPatientList(QWidget* parent, database::TZazudiDatabase& database)
    : QDialog(parent), PatientList(database), patientDataForm_(new TFormPatientData(this)) {
    setObjectName(QStringLiteral("FormPatientList"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setWindowTitle(_("Lista de pacientes"));
    listPatients = new QTreeWidget(this);
    listPatients->setObjectName(QStringLiteral("listPatients"));
    listPatients->setRootIsDecorated(false);
    listPatients->setUniformRowHeights(true);
    listPatients->setSelectionMode(QAbstractItemView::SingleSelection);
    listPatients->setSelectionBehavior(QAbstractItemView::SelectRows);
    listPatients->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listPatients->setHeaderLabels({_("N°"), _("Apellido"), _("Nombre"), _("Historia Clínica")});
    listPatients->header()->setSectionsClickable(true);
    listPatients->header()->setStretchLastSection(true);
    // Names run longer than the hundred pixels the columns were designed with; the hospital record
    // column takes what is left.
    listPatients->setColumnWidth(0, 60);
    listPatients->setColumnWidth(1, 160);
    listPatients->setColumnWidth(2, 140);
    formParts::keepSelectionShown(*listPatients);

    btOK = new QPushButton(_("Aceptar"), this);
    btOK->setDefault(true);
    btCancel = new QPushButton(_("Cancelar"), this);
    btNew = new QPushButton(_("Nuevo..."), this);
    btEdit = new QPushButton(_("Modificar..."), this);
    btDelete = new QPushButton(_("Eliminar"), this);
    for (QPushButton* button : {btCancel, btNew, btEdit, btDelete}) button->setAutoDefault(false);
    auto* records = new QHBoxLayout;
    records->addWidget(btNew);
    records->addWidget(btEdit);
    records->addWidget(btDelete);
    records->addStretch(1);
    records->addWidget(btOK);
    records->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listPatients, 1);
    layout->addLayout(records);
    resize(560, 360);

    connect(listPatients, &QTreeWidget::itemSelectionChanged, this, components::guardedSlot([this] {
                const QList<QTreeWidgetItem*> chosen = listPatients->selectedItems();
                // -1 tells the base that nothing is selected. Otherwise the item's position is the
                // index into rows(), which holds because refresh adds the items in that order.
                selectRow(chosen.isEmpty() ? -1 : listPatients->indexOfTopLevelItem(chosen.front()));
                updateActions();
            }));
    // Takes the same path as the button, so choosePatient decides here too whether the dialog
    // closes.
    connect(listPatients, &QTreeWidget::itemDoubleClicked, this, components::guardedSlot([this] { ActionOKExecute(); }));
    connect(listPatients->header(), &QHeaderView::sectionClicked, this,
            components::guardedSlot([this](int column) { listPatientsColumnClick(column); }));
    connect(btOK, &QPushButton::clicked, this, components::guardedSlot([this] { ActionOKExecute(); }));
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btNew, &QPushButton::clicked, this, components::guardedSlot([this] { ActionNewExecute(); }));
    connect(btEdit, &QPushButton::clicked, this, components::guardedSlot([this] { ActionEditExecute(); }));
    connect(btDelete, &QPushButton::clicked, this, components::guardedSlot([this] { ActionDeleteExecute(); }));
    // Brings the widget and the buttons in line with the base before the first showing, which
    // fills the list anew.
    refresh();
}

void TFormPatientList::showEvent(QShowEvent* event) {
    // The base gets its rows first, since refresh only copies what the base holds.
    fillPatientList();
    refresh();
    listPatients->setFocus();
    QDialog::showEvent(event);
}

void TFormPatientList::updateActions() {
    const bool selected = hasSelection();
    btOK->setEnabled(selected);
    btEdit->setEnabled(selected);
    btDelete->setEnabled(selected);
}

void TFormPatientList::refresh() {
    // The list follows the rules here; its own notifications would write the selection back.
    const QSignalBlocker quiet(listPatients);
    // This deletes the old items, so no QTreeWidgetItem pointer may be kept across a refresh.
    listPatients->clear();
    QList<QTreeWidgetItem*> items;
    for (const PatientRow& row : rows()) {
        // The texts follow the order of the header labels: number, surname, name, hospital record.
        items.push_back(new QTreeWidgetItem({QString::number(row.id), QString::fromStdString(row.surname),
                                             QString::fromStdString(row.name),
                                             QString::fromStdString(row.hospitalID)}));
    }
    listPatients->addTopLevelItems(items);
    // Without a selection no item is made current, and the three buttons that need one go off
    // below.
    if (hasSelection()) {
        QTreeWidgetItem* item = listPatients->topLevelItem(selectedRow());
        listPatients->setCurrentItem(item);
        listPatients->scrollToItem(item);
    }
    // With the list's signals blocked the selection handler does not run, so the buttons are
    // updated here.
    updateActions();
}

void TFormPatientList::ActionOKExecute() {
    // When choosePatient returns false the dialog stays open.
    if (choosePatient()) accept();
}

void TFormPatientList::ActionNewExecute() {
    addNewPatient();
    refresh();
}

void TFormPatientList::ActionEditExecute() {
    editSelectedPatient();
    refresh();
}

void TFormPatientList::ActionDeleteExecute() {
    deleteSelectedPatient();
    // Runs whether or not a record was removed; the rows and the selection are taken from the base
    // as it now stands.
    refresh();
}

void TFormPatientList::listPatientsColumnClick(int column) {
    // The header passes the logical column, counted from 0 in the order of the labels: a click on
    // "Apellido" gives 1.
    sortByColumn(column);
    refresh();
}

bool TFormPatientList::runPatientData(bool newPatient, database::PatientData& record) {
    // Both members are set before the showing, because the dialog fills its edits from them in its
    // showEvent.
    patientDataForm_->newPatient = newPatient;
    patientDataForm_->patientData = record;
    // On anything but OK the caller's record keeps its contents; only an accepted dialog writes it
    // back.
    if (runModal(*patientDataForm_) != QDialog::Accepted) return false;
    record = patientDataForm_->patientData;
    return true;
}

} // namespace zazudi::dialogs
