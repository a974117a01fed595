#include "views/StudyFrame.h"

#include <QVBoxLayout>

#include "platform/TDateTime.h"
#include "study/TZazudiStudy.h"
#include "views/ViewPlaceholder.h"

namespace zazudi::views {

StudyFrame::StudyFrame(QWidget* parent) : QWidget(parent) {}

void StudyFrame::setStudy(study::TZazudiStudy* study) {
    study_ = study;
}

double StudyFrame::recordingStart() const {
    return study_ ? platform::parseStudyDate(study_->recordingDateTime).value_or(0.0) : 0.0;
}

ViewPlaceholder* StudyFrame::addPlaceholder(const QString& title) {
    auto* placeholder = new ViewPlaceholder(title, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(placeholder);
    return placeholder;
}

} // namespace zazudi::views
