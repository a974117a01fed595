#include "TablesSnapshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <memory>

#include "SnapshotContext.h"
#include "components/QtPrompts.h"
#include "platform/Prompts.h"
#include "views/TFrameTables.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::tools {

void renderTablesView(SnapshotContext& context) {
    const std::unique_ptr<workflow::StudyAnalyses> analyses = context.computedAnalyses();
    views::TFrameTables frame;
    frame.resize(1100, 460);
    frame.setStudy(&context.study());
    frame.show();
    const struct {
        views::HourlyTable table;
        const char* name;
    } shown[] = {{views::HourlyTable::General, "tables-general"},
                 {views::HourlyTable::Bradycardia, "tables-bradycardia"},
                 {views::HourlyTable::ST, "tables-st"}};
    for (const auto& view : shown) {
        frame.showTable(view.table);
        frame.table(view.table).selectRow(0);
        QApplication::processEvents();
        context.save(frame, view.name);
    }
    // The editor open on the first hour; it is closed without storing anything.
    frame.showTable(views::HourlyTable::General);
    frame.table(views::HourlyTable::General).selectRow(0);
    frame.openEditor();
    QApplication::processEvents();
    context.save(frame, "tables-editing");
    // The study closing while a typed text is no number: the question, answered by going back.
    frame.cellEdited(2, "7o");
    const platform::ScopedPrompts boxes(std::make_shared<components::QtPrompts>(&frame));
    // The box may not be up at the first turn of its event loop: look again until it is. The first
    // question is pictured and answered by going back to the cell; the study then closing asks
    // again, answered by closing without the row's values.
    QTimer answer;
    answer.setInterval(10);
    bool pictured = false;
    QObject::connect(&answer, &QTimer::timeout, &frame, [&context, &pictured] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        if (!pictured) {
            pictured = true;
            context.save(*box, "tables-close-question");
            if (QAbstractButton* back = box->escapeButton()) back->click();
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            const QMessageBox::ButtonRole role = box->buttonRole(button);
            if (role == QMessageBox::YesRole || role == QMessageBox::AcceptRole) button->click();
        }
    });
    answer.start();
    frame.closeEdit();
    frame.setStudy(nullptr);
    answer.stop();
}

} // namespace zazudi::tools
