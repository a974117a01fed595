#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QString>

#include "ScriptedModalRunner.h"
#include "views/TFormCreateBeatSubclass.h"

namespace zazudi::test {

// An answer to the subtype dialog that types the subtype, chooses the type where one is given
// (type >= 0), and presses OK; the dialog's result (it stays open on a refused entry).
inline ScriptedModalRunner::Answer subclassOk(const QString& subtype, int type = -1) {
    return [subtype, type](QDialog& shown) {
        auto& dialog = static_cast<views::TFormCreateBeatSubclass&>(shown);
        if (type >= 0) dialog.cbType().setCurrentIndex(type);
        dialog.edSubtype().setText(subtype);
        dialog.accept();
        return dialog.result();
    };
}

} // namespace zazudi::test
