#include "views/TFrameConclusionView.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/Translate.h"
#include "views/ViewPlaceholder.h"

namespace zazudi::views {

TFrameConclusionView::TFrameConclusionView(QWidget* parent) : StudyFrame(parent), dataButton_(new QToolButton(this)) {
    dataButton_->setText(_("Datos"));
    dataButton_->setToolTip(_("Datos del informe"));
    dataButton_->setCheckable(true);
    dataButton_->setChecked(true);
    auto* tools = new QHBoxLayout;
    tools->addWidget(dataButton_);
    tools->addStretch();
    tools->setContentsMargins(6, 4, 6, 4);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(tools);
    layout->addWidget(new ViewPlaceholder(_("Vista de conclusiones"), this));
}

// The phrase tree stays empty until the conclusion editor is built, so there is nothing to write.
void TFrameConclusionView::savePhrases() {}

} // namespace zazudi::views
