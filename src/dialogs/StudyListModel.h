#pragma once

#include <QAbstractTableModel>

#include "dialogs/StudyList.h"

namespace zazudi::dialogs {

// The visible rows of a StudyList as a table for Qt's views. It reads the list on every call; the
// owner resets it (reload) after each change of the list.
class StudyListModel : public QAbstractTableModel {
public:
    StudyListModel(const StudyList& list, QObject* parent);

    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const StudyList& list_;
};

} // namespace zazudi::dialogs
