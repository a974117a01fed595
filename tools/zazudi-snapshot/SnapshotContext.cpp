#include "SnapshotContext.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdio>

#include "database/StudyData.h"
#include "database/TZazudiDatabase.h"
#include "platform/Folders.h"
#include "platform/Numbers.h"
#include "platform/TDateTime.h"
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
    void setRange(int, int maximum) override { maximum_ = maximum; }
    void setPosition(int) override {}
    int getMaximum() const override { return maximum_; }

private:
    int maximum_ = 100;
};

} // namespace

SnapshotContext::SnapshotContext(database::TZazudiDatabase& database, std::int32_t studyId,
                                 std::filesystem::path outputFolder)
    : database_(database), studyId_(studyId), outputFolder_(std::move(outputFolder)) {}

SnapshotContext::~SnapshotContext() {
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
    const std::string number = platform::formatC("%08d", studyId_);
    if (!study_) throw platform::ZazudiError("no such study", number + " in " + platform::dataFolder().string());
    if (study_->status != database::PROCESSED_STUDY) {
        database_.closeStudy(study_);
        study_ = nullptr;
        throw platform::ZazudiError("the study is not processed", number);
    }
    return *study_;
}

std::unique_ptr<workflow::StudyAnalyses> SnapshotContext::computedAnalyses() {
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
    std::fflush(stdout);
}

void SnapshotContext::save(QWidget& widget, const std::string& name) const {
    save(widget.grab().toImage(), name);
}

} // namespace zazudi::tools
