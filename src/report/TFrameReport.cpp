#include "report/TFrameReport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "views/ViewPlaceholder.h"

namespace zazudi::report {
namespace {

// An A4 page at 96 dots per inch, so that the preview scrolls as it will with the built report.
constexpr int kPageWidth = 794;
constexpr int kPageHeight = 1123;

} // namespace

TFrameReport::TFrameReport(database::TZazudiDatabase& database, QWidget* parent)
    : views::StudyFrame(parent),
      database_(database),
      cbHeadings_(new QComboBox(this)),
      frxPreview1_(new QScrollArea(this)),
      page_(new views::ViewPlaceholder(_("Vista preliminar del informe"))) {
    cbHeadings_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    page_->setFixedSize(kPageWidth, kPageHeight);
    frxPreview1_->setWidget(page_);
    frxPreview1_->setAlignment(Qt::AlignHCenter);
    frxPreview1_->setBackgroundRole(QPalette::Dark);
    auto* tools = new QHBoxLayout;
    tools->addWidget(new QLabel(_("Encabezado:"), this));
    tools->addWidget(cbHeadings_);
    tools->addStretch();
    tools->setContentsMargins(6, 4, 6, 4);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(tools);
    layout->addWidget(frxPreview1_);
}

void TFrameReport::fillHeadings() {
    cbHeadings_->clear();
    for (const database::HeadingData& heading : database_.headings)
        cbHeadings_->addItem(QString::fromStdString(heading.name));
    const QString institution = QString::fromStdString(database_.getConfigValue("institution/name"));
    cbHeadings_->setCurrentIndex(cbHeadings_->findText(institution, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The report engine is not built yet: the preview shows the empty page.
void TFrameReport::updateView() {
    frxPreview1_->verticalScrollBar()->setValue(0);
}

void TFrameReport::saveReport() {
    log::Traza::getInstance().print(log::modules::GUI, "Informe sin preparar: nada que guardar");
}

void TFrameReport::printReport() {
    log::Traza::getInstance().print(log::modules::GUI, "Informe sin preparar: nada que imprimir");
}

void TFrameReport::scrollPreview(int wheelDelta) {
    QScrollBar* bar = frxPreview1_->verticalScrollBar();
    bar->setValue(bar->value() - wheelDelta);
}

} // namespace zazudi::report
