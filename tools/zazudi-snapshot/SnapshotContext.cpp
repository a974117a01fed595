/*
 * Keeps the one study that the renderers share and writes what they draw. The study is opened by
 * the first study() call, which computedAnalyses() and signalStart() also go through, and the
 * pointer is kept until studyEnded() clears it or the destructor gives the study back to the
 * database. Saving a widget grabs it as an image, goes through the image overload and then appends
 * the widget's texts to the file that the constructor emptied.
 */
#include "SnapshotContext.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QWidget>
#include <cstdio>
#include <fstream>

#include "database/StudyData.h"
#include "database/TZazudiDatabase.h"
#include "platform/Numbers.h"
#include "platform/TDateTime.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "study/TZazudiStudy.h"
#include "workflow/IAnalysisProgressPanel.h"
#include "workflow/ResultsUpdate.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::tools {
namespace {

// The results update draws nothing here: no window waits for it.
class SilentPanel : public workflow::IAnalysisProgressPanel {
public:
    void showPanel() override {}
    void hidePanel() override {}
    // Kept so that getMaximum() gives back what the update set; 100 until it sets a range.
    void setRange(int, int maximum) override { maximum_ = maximum; }
    void setPosition(int) override {}
    int getMaximum() const override { return maximum_; }

private:
    int maximum_ = 100;
};

constexpr const char* kTextsFile = "texts.txt";

// The texts a window shows in its own widgets: its title, labels, buttons, group titles, tabs and
// menus. Hidden widgets are left out: they are not in the picture.
QStringList shownTexts(QWidget& widget) {
    QStringList texts;
    // Blank texts are skipped, and simplified() turns line breaks and tabs into single spaces: a
    // label "Fecha\n de inicio" becomes "Fecha de inicio". Without it one text could spread over
    // several lines of the file or add a second tab.
    const auto add = [&texts](const QString& text) {
        if (!text.trimmed().isEmpty()) texts << text.simplified();
    };
    add(widget.windowTitle());
    for (QLabel* label : widget.findChildren<QLabel*>()) {
        // isVisibleTo() leaves aside whether the window itself is on screen, so only widgets
        // hidden inside it drop out.
        if (label->isVisibleTo(&widget)) add(label->text());
    }
    for (QAbstractButton* button : widget.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&widget)) add(button->text());
    }
    for (QGroupBox* box : widget.findChildren<QGroupBox*>()) {
        if (box->isVisibleTo(&widget)) add(box->title());
    }
    for (QTabBar* tabs : widget.findChildren<QTabBar*>()) {
        if (!tabs->isVisibleTo(&widget)) continue;
        for (int tab = 0; tab < tabs->count(); ++tab) add(tabs->tabText(tab));
    }
    for (QMenuBar* menus : widget.findChildren<QMenuBar*>()) {
        // Only the bar's own entries are taken, not the actions inside each menu.
        for (const QAction* action : menus->actions()) add(action->text());
    }
    return texts;
}

} // namespace

SnapshotContext::SnapshotContext(database::TZazudiDatabase& database, std::int32_t studyId,
                                 std::filesystem::path outputFolder, std::filesystem::path userDataFolder,
                                 std::string messageLanguage)
    : database_(database),
      studyId_(studyId),
      outputFolder_(std::move(outputFolder)),
      userDataFolder_(std::move(userDataFolder)),
      messageLanguage_(std::move(messageLanguage)) {
    // Empties the file left by an earlier run, because every later write appends.
    std::ofstream(outputFolder_ / kTextsFile, std::ios::trunc);
}

SnapshotContext::~SnapshotContext() {
    // Null when no study was opened or when a window has already ended it; closing here then would
    // be a second close.
    if (!study_) return;
    try {
        database_.closeStudy(study_);
    } catch (...) {
        // The study lies in the copy of the data folder, which goes with the run.
    }
}

study::TZazudiStudy& SnapshotContext::study() {
    if (study_) return *study_;
    study_ = database_.openStudy(studyId_);
    // Padded to eight digits: study 42 is told as "00000042".
    const std::string number = platform::formatC("%08d", studyId_);
    // The two values fill the %s marks in order, so a translated message has to keep the number
    // before the folder.
    const auto told = [&](const char* msgid) {
        return platform::fillText(platform::translator().translateIn(messageLanguage_, "default", msgid),
                                  {number, userDataFolder_.string()});
    };
    if (!study_) throw platform::ZazudiError(told("no hay ningún estudio %s en %s"));
    if (study_->status != database::PROCESSED_STUDY) {
        // Closed and cleared before the throw: otherwise the next call would return the rejected
        // study, and the destructor would close it again.
        database_.closeStudy(study_);
        study_ = nullptr;
        throw platform::ZazudiError(told("el estudio %s de %s no está procesado"));
    }
    return *study_;
}

std::unique_ptr<workflow::StudyAnalyses> SnapshotContext::computedAnalyses() {
    // study() throws or sets study_, which is why it can be dereferenced below without a check.
    auto analyses = std::make_unique<workflow::StudyAnalyses>(study());
    analyses->createAnalyses(database_);
    SilentPanel panel;
    workflow::updateStudyResults(*study_, panel);
    return analyses;
}

double SnapshotContext::signalStart() {
    return platform::parseStudyDate(study().recordingDateTime).value_or(0.0);
}

void SnapshotContext::save(const QImage& image, const std::string& name) const {
    const std::filesystem::path file = outputFolder_ / (name + ".png");
    if (image.isNull() || !image.save(QString::fromStdString(file.string()), "PNG"))
        throw platform::ZazudiError("error creating file", file.string());
    std::printf("%s\n", file.c_str());
    // Sends the path out at once, even when the output is a pipe and would be buffered.
    std::fflush(stdout);
}

void SnapshotContext::save(QWidget& widget, const std::string& name) const {
    // The picture goes first: if it fails, the throw leaves no texts for a picture that does not
    // exist.
    save(widget.grab().toImage(), name);
    std::ofstream texts(outputFolder_ / kTextsFile, std::ios::app);
    for (const QString& text : shownTexts(widget)) texts << name << '\t' << text.toStdString() << '\n';
    if (!texts) throw platform::ZazudiError("error writing file", (outputFolder_ / kTextsFile).string());
}

} // namespace zazudi::tools
