#pragma once

#include <QDialog>
#include <filesystem>

#include "views/EventDescriptionHistory.h"
#include "study/TRawFileZazudiEventList.h"
#include "views/EventEditorFields.h"
#include "views/TextLengthLabel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zazudi::views {

// The event editor ("Guardar evento"): one event's description, start, duration and whether the
// report shows it. The caller hands it the fields and reads them back after OK; the dialog checks
// the start and the duration before OK closes it (one message, the faulty field selected) and
// remembers every description it accepted in the data folder's "EVENTDESCRIPTIONS.AC", offered
// again in the description's list. Created once by its owner and reused.
class TFormEventEditor : public QDialog {
    Q_OBJECT

public:
    // What the event file keeps of a description, shown beside the field; a longer one, or one with
    // characters the file's code page cannot hold, is refused on OK, never cut.
    static constexpr std::size_t kMaxDescriptionLength = study::TRawFileZazudiEventList::kTextFieldSize - 1;

    // descriptionsFolder: the data folder; empty when there is none, and then no description is
    // remembered.
    explicit TFormEventEditor(std::filesystem::path descriptionsFolder, QWidget* parent = nullptr);

    // Shows the dialog modally with the fields: true on OK, the start, duration, description and
    // in-report flag then written back; false, the fields untouched, otherwise.
    bool edit(EventEditorFields& fields);

    // What a show begins with: the controls from the fields, the description list from the file.
    void setFields(const EventEditorFields& fields);

    // OK: checks the entry (the description first, then the start and the duration); stays open on
    // a fault. An accepted description not yet remembered is
    // written to the file first; a failed write is shown and the dialog still closes with OK (the
    // event is kept; the description is offered again, and written, the next time).
    void accept() override;

    QComboBox& comboHistorial() const noexcept { return *comboHistorial_; }
    QLineEdit& edStartTime() const noexcept { return *edStartTime_; }
    QLineEdit& edLength() const noexcept { return *edLength_; }
    QCheckBox& checkReport() const noexcept { return *checkReport_; }
    TextLengthLabel& lbDescriptionLength() const noexcept { return *lbDescriptionLength_; }

private:
    void loadHistory();

    EventDescriptionHistory history_;
    EventEditorFields fields_;
    QComboBox* comboHistorial_;
    TextLengthLabel* lbDescriptionLength_;
    QLineEdit* edStartTime_;
    QLineEdit* edLength_;
    QCheckBox* checkReport_;
};

} // namespace zazudi::views
