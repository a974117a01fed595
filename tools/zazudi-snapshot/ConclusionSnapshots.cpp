/*
 * Draws the conclusions view and the phrase dialog from fixed sample RTF, so that the pictures do
 * not depend on what the study or the phrase library holds. The view reads its text from the
 * study, so the sample conclusion is put into the study's properties for the length of the drawing
 * and the earlier text is put back at the end. The phrase library is filled in memory and shared
 * with the view. The dialog needs no study and gets its title and text directly.
 */
#include "ConclusionSnapshots.h"

#include <QApplication>
#include <QLineEdit>
#include <memory>
#include <string>

#include "SnapshotContext.h"
#include "components/RtfTextEdit.h"
#include "database/PhraseLibrary.h"
#include "platform/Folders.h"
#include "study/TZazudiStudy.h"
#include "views/PhraseTreePanel.h"
#include "views/TFormPhraseEdit.h"
#include "views/TFrameConclusionView.h"
#include "views/TFrameRichEdit.h"

namespace zazudi::tools {
namespace {

// A conclusion as the editor writes it: a centred bold title, a coloured word, a bullet list.
constexpr const char* kConclusion =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Liberation Sans;}}"
    "{\\colortbl;\\red192\\green0\\blue0;}"
    "\\pard\\qc\\f1\\fs28\\b Informe Holter de 24 horas\\b0\\par"
    "\\pard\\f0\\fs24 Ritmo sinusal durante todo el registro, con frecuencia media de 72 lpm. Se observan "
    "\\cf1\\b extras\\'edstoles ventriculares aisladas\\cf0\\b0  y un episodio de \\i bradicardia nocturna\\i0 .\\par"
    "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\fi-360\\li720 Sin pausas mayores de 2 segundos.\\par"
    "{\\pntext\\'b7\\tab}\\fi-360\\li720 Segmento ST sin cambios significativos.\\par}";

// Used both as a library phrase and as the dialog's text, so a change here alters both pictures.
constexpr const char* kPhrase =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Ritmo \\b sinusal\\b0  con "
    "frecuencia card\\'edaca normal.\\par}";

void fillLibrary(database::PhraseLibrary& library) {
    database::PhraseNode& rhythm = library.addGroup("Ritmo");
    library.setPhrase(library.addPhrase(rhythm, "Sinusal"), std::string(kPhrase));
    // The title is plain text with its accent typed directly, while the RTF body carries the same
    // letter as a hex escape (\'f3 for ó).
    library.setPhrase(library.addPhrase(rhythm, "Fibrilación auricular"), std::string("{\\rtf1 Fibrilaci\\'f3n auricular.}"));
    database::PhraseNode& st = library.addGroup("ST");
    library.setPhrase(library.addPhrase(st, "Sin cambios"), std::string("{\\rtf1 ST sin cambios.}"));
}

} // namespace

void renderConclusionView(SnapshotContext& context) {
    study::TZazudiStudy& study = context.study();
    // A copy, not a reference: the next line overwrites the property.
    const std::string before = study.properties["conclusion"];
    study.properties["conclusion"] = kConclusion;
    auto library = std::make_shared<database::PhraseLibrary>(platform::dataFolder(), "ES");
    fillLibrary(*library);
    {
        // The inner block destroys the view before the conclusion is restored, while the library,
        // declared outside it, outlives the view.
        views::TFrameConclusionView view(context.database(), library);
        view.resize(949, 498);
        view.setStudy(&study);
        view.FrameEnter();
        // Needs a first group with at least one child, which fillLibrary has just provided; the
        // node stays owned by the library.
        view.phrasePanel().selectNode(library->groups()[0]->children[0].get());
        view.show();
        // Lets Qt handle the pending layout and paint events before the picture is taken.
        QApplication::processEvents();
        context.save(view, "conclusions-view");
        view.setStudy(nullptr);
    }
    // Comes last, so that it also overwrites whatever the view may have stored in the property
    // while it was attached.
    study.properties["conclusion"] = before;
}

void renderPhraseDialog(SnapshotContext& context) {
    views::TFormPhraseEdit dialog;
    dialog.edPhraseTitle().setText("Sinusal");
    dialog.frmEdit().richEditText().setRtf(kPhrase);
    // show() returns at once, so the function can go on to take the picture without anyone closing
    // the dialog.
    dialog.show();
    QApplication::processEvents();
    context.save(dialog, "phrase-dialog");
    dialog.hide();
}

} // namespace zazudi::tools
