/*
 * Adapts the filtered and sorted rows of a StudyList to Qt's table interface without copying them.
 * Views ask for counts, cells and captions, and the answers come from the list as it stands at
 * that moment. The list therefore has to outlive the model, and reload() must follow a change of
 * its rows.
 */
#include "dialogs/StudyListModel.h"

#include "components/Translate.h"

namespace zazudi::dialogs {

StudyListModel::StudyListModel(const StudyList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

void StudyListModel::reload() {
    // The empty reset makes attached views ask for everything again; it also drops their
    // selection.
    beginResetModel();
    endResetModel();
}

int StudyListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(list_.rows().size());
}

int StudyListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : StudyColumnCount; }

QVariant StudyListModel::data(const QModelIndex& index, int role) const {
    // Roles other than the display text get an empty value, which leaves Qt's defaults.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const StudyRow& row = list_.rows()[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case ColumnNumber:
        return QString::number(row.id);
    case ColumnSurname:
        return row.surname;
    case ColumnName:
        return row.name;
    case ColumnDate:
        return row.date;
    case ColumnState:
        return row.state;
    default:
        return {};
    }
}

QVariant StudyListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    switch (section) {
    case ColumnNumber:
        return _("Estudio N°");
    case ColumnSurname:
        return _("Apellido");
    case ColumnName:
        return _("Nombre");
    case ColumnDate:
        return _("Fecha estudio");
    case ColumnState:
        return _("Estado");
    default:
        return {};
    }
}

} // namespace zazudi::dialogs
