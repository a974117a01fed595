#include "views/TFrameEvents.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <cmath>

#include "components/Translate.h"
#include "study/TZazudiEvent.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiStudy.h"

namespace zazudi::views {
namespace {

// The clock time of a moment of the recording, "hh:mm:ss"; from midnight without a start date.
QString clockTime(double recordingStart, double seconds) {
    const double dayFraction = recordingStart - std::floor(recordingStart);
    const long long total = std::llround(dayFraction * 86400.0 + seconds);
    const long long ofDay = ((total % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(ofDay / 3600, 2, 10, QLatin1Char('0'))
        .arg(ofDay / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(ofDay % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TFrameEvents::TFrameEvents(QWidget* parent) : StudyFrame(parent), list_(new QListWidget(this)) {
    auto* title = new QLabel(_("Vista de eventos"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(list_);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        selectedEvent_ = row;
        emit selectEvent();
    });
}

void TFrameEvents::setStudy(study::TZazudiStudy* study) {
    StudyFrame::setStudy(study);
    updateEvents();
}

void TFrameEvents::updateEvents() {
    const QSignalBlocker quiet(list_);
    list_->clear();
    study::TZazudiEventList* events = study() ? study()->eventList : nullptr;
    if (!events) return;
    const double start = recordingStart();
    for (std::int32_t i = 0; i < events->getCount(); ++i) {
        const study::TZazudiEvent* event = events->getEvent(i);
        if (!event) continue;
        list_->addItem(clockTime(start, event->time) + QStringLiteral("  ") + QString::fromStdString(event->text));
    }
}

int TFrameEvents::rowCount() const {
    return list_->count();
}

void TFrameEvents::selectRow(int row) {
    list_->setCurrentRow(row);
}

} // namespace zazudi::views
