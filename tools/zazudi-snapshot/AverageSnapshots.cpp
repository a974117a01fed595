/*
 * Draws the average beat view and the manual ST dialog. The view is an ordinary frame that is
 * shown and saved, but the dialog runs modally, so a runner is installed that takes the picture
 * and cancels in place of a user.
 */
#include "AverageSnapshots.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <memory>

#include "SnapshotContext.h"
#include "beats/TBeat.h"
#include "beats/TBeatList.h"
#include "dialogs/ModalRunner.h"
#include "study/TZazudiStudy.h"
#include "views/TFormUserSTMeasure.h"
#include "views/TFrameAverage.h"

namespace zazudi::tools {

void renderAverageView(SnapshotContext& context) {
    study::TZazudiStudy& study = context.study();
    views::TFrameAverage frame(context.database());
    frame.resize(900, 420);
    frame.setStudy(&study);
    beats::TBeat beat(0, nullptr);
    frame.cbTimeRange->setCurrentText(QStringLiteral("20"));
    // In a study with no beat after 600 s the frame keeps whatever beat it chose itself.
    if (study.beatList && study.beatList->findBeatAfter(600.0, beat)) frame.setBeat(beat.id);
    frame.show();
    QApplication::processEvents();
    context.save(frame, "average-view");
    frame.setStudy(nullptr);
}

namespace {

// Saves the dialog as it is shown, then closes it with "Cancelar".
class SaveAndCancel : public dialogs::IModalRunner {
public:
    explicit SaveAndCancel(SnapshotContext& context) : context_(context) {}
    int run(QDialog& shown) override {
        // The cast holds because this runner is installed only while a TFormUserSTMeasure
        // executes.
        auto& dialog = static_cast<views::TFormUserSTMeasure&>(shown);
        dialog.show();
        QApplication::processEvents();
        context_.save(dialog, "user-st-measure");
        dialog.btCancelClick();
        dialog.hide();
        return dialog.result();
    }

private:
    SnapshotContext& context_;
};

} // namespace

void renderUserSTMeasure(SnapshotContext& context) {
    views::TFormUserSTMeasure dialog;
    dialog.adjustSize();
    // Must be in place before execute and outlive it; the previous way of running dialogs returns
    // at the end of the scope.
    const dialogs::ScopedModalRunner runner(std::make_shared<SaveAndCancel>(context));
    dialog.setStudy(&context.study());
    dialog.execute();
    dialog.setStudy(nullptr);
}

} // namespace zazudi::tools
