/*
 * Draws the morphology view and the subtype dialog into pictures saved through the
 * SnapshotContext. The view is a plain widget: it gets the study, is shown, and is saved twice,
 * the second time on another tree node. The dialog would wait in a modal loop, so a PictureRunner
 * takes the place of that loop and saves the dialog under the name it was given.
 */
#include "MorphologySnapshots.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "SnapshotContext.h"
#include "beats/TBeatClassification.h"
#include "database/EcgColorData.h"
#include "dialogs/ModalRunner.h"
#include "study/TZazudiStudy.h"
#include "views/MorphologyTree.h"
#include "views/TFormCreateBeatSubclass.h"
#include "views/TFrameClassification.h"
#include "views/ViewKit.h"

namespace zazudi::tools {
namespace {

// Shows a dialog for the picture instead of running its loop, then leaves it as Esc would.
class PictureRunner : public dialogs::IModalRunner {
public:
    PictureRunner(SnapshotContext& context, const char* name) : context_(context), name_(name) {}
    // Events are handled between show and save so that layout and painting are done before the
    // picture is taken.
    int run(QDialog& dialog) override {
        dialog.adjustSize();
        dialog.show();
        QApplication::processEvents();
        context_.save(dialog, name_);
        dialog.hide();
        return QDialog::Rejected;
    }

private:
    SnapshotContext& context_;
    const char* name_;
};

void showFor(QWidget& widget) {
    widget.show();
    QApplication::processEvents();
}

} // namespace

void renderClassificationView(SnapshotContext& context) {
    study::TZazudiStudy& study = context.study();
    if (!study.beatClassification) return;
    // Added before the frame gets the study, so the label is there when the tree is filled.
    study.beatClassification->addSubtypeLabel(1, "aberrante");
    views::TFrameClassification frame(context.database());
    if (const std::optional<database::EcgColorData> colours = views::selectedColours(context.database()))
        frame.setColours(*colours);
    frame.resize(900, 420);
    frame.setStudy(&study);
    showFor(frame);
    context.save(frame, "classification-view");
    frame.selectNode(views::morphologyNode::kUnclassified);
    QApplication::processEvents();
    context.save(frame, "classification-unclassified");
    frame.setStudy(nullptr);
}

void renderSubclassDialog(SnapshotContext& context) {
    context.study();  // the basic labels of the type list are set once a study is open
    views::TFormCreateBeatSubclass dialog;
    {
        // The inner block ends this runner before the next one is installed, so each call of the
        // dialog is saved under its own name.
        const dialogs::ScopedModalRunner runner(std::make_shared<PictureRunner>(context, "subclass-dialog-new"));
        dialog.executeNew();
    }
    const dialogs::ScopedModalRunner runner(std::make_shared<PictureRunner>(context, "subclass-dialog-edit"));
    dialog.editSubtype(1, "aberrante");
}

} // namespace zazudi::tools
