#pragma once

#include "views/EcgStripSettings.h"
#include "views/StudyFrame.h"

class QComboBox;
class QScrollArea;

namespace zazudi::database {
class TZazudiDatabase;
}
namespace zazudi::views {
class ViewPlaceholder;
}

namespace zazudi::report {

// The report view: the list of report headings and the preview of the prepared report. The study
// only is stored when it is set; the report is built when the view is shown.
class TFrameReport : public views::StudyFrame {
    Q_OBJECT

public:
    // The database must outlive the frame: the headings and the chosen institution come from it.
    explicit TFrameReport(database::TZazudiDatabase& database, QWidget* parent = nullptr);

    // Lists the names of the database's report headings in their order and selects the one named
    // by the setting "institution/name" (none when no name matches).
    virtual void fillHeadings();
    // Builds the report from the study and shows it in the preview. A failure of the build is
    // reported to the user and logged here; the call returns normally.
    void updateView();
    // Exports the prepared report to a PDF file the user chooses.
    void saveReport();
    // Prints the prepared report.
    void printReport();
    // Scrolls the preview vertically by a mouse-wheel delta (eighths of a degree; positive: up).
    void scrollPreview(int wheelDelta);

    // The ECG strip's amplitude and filtered-ECG choices, which the report's strips follow; the study
    // window hands them over before each build.
    void setEcgSettings(const views::EcgStripSettings& settings) { ecgSettings_ = settings; }
    const views::EcgStripSettings& ecgSettings() const noexcept { return ecgSettings_; }

    QComboBox& headings() const noexcept { return *cbHeadings_; }
    QScrollArea& preview() const noexcept { return *frxPreview1_; }

private:
    database::TZazudiDatabase& database_;
    QComboBox* cbHeadings_;
    QScrollArea* frxPreview1_;
    views::ViewPlaceholder* page_;
    views::EcgStripSettings ecgSettings_;
};

} // namespace zazudi::report
