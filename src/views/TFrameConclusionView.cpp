#include "views/TFrameConclusionView.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Translator.h"
#include "views/ViewPlaceholder.h"

namespace zazudi::views {

TFrameConclusionView::TFrameConclusionView(QWidget* parent) : StudyFrame(parent), dataButton_(new QToolButton(this)) {
    dataButton_->setText(QString::fromStdString(platform::tr("Datos")));
    dataButton_->setToolTip(QString::fromStdString(platform::tr("Datos del informe")));
    dataButton_->setCheckable(true);
    dataButton_->setChecked(true);
    auto* tools = new QHBoxLayout;
    tools->addWidget(dataButton_);
    tools->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(tools);
    layout->addWidget(new ViewPlaceholder(QString::fromStdString(platform::tr("Vista de conclusiones")), this));
}

// The phrase tree stays empty until the conclusion editor is built, so there is nothing to write.
void TFrameConclusionView::savePhrases() {}

} // namespace zazudi::views
