#include "report/form/TFormReportProgress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/Translate.h"

namespace zazudi::report::form {

TFormReportProgress::TFormReportProgress(QWidget* parent)
    : QDialog(parent),
      lbProcesando_(new QLabel(_("Procesando página:"), this)),
      lbPage_(new QLabel(QStringLiteral("0"), this)),
      cancel_(new QPushButton(_("Cancelar"), this)) {
    setWindowTitle(_("Preparando informe"));
    setWindowModality(Qt::ApplicationModal);
    QFont large = font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    lbProcesando_->setFont(large);
    lbPage_->setFont(large);
    lbProcesando_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbPage_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Room for four digits, so that the dialog does not grow while it counts.
    lbPage_->setMinimumWidth(lbPage_->fontMetrics().horizontalAdvance(QStringLiteral("0000")));

    auto* row = new QHBoxLayout;
    row->addWidget(lbProcesando_, 1);
    row->addWidget(lbPage_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &TFormReportProgress::reject);
}

void TFormReportProgress::showSheet(int sheet) { lbPage_->setText(QString::number(sheet)); }

void TFormReportProgress::start(int sheet) {
    cancelled_ = false;
    showSheet(sheet);
    show();
    QApplication::processEvents();
}

bool TFormReportProgress::progress(int sheet) {
    showSheet(sheet);
    // The other windows take no input while this one is up (application modal), so the events
    // pumped here are its own repaint and its Cancel button.
    QApplication::processEvents();
    return !cancelled_;
}

void TFormReportProgress::stop() { hide(); }

// Escape or the title bar's close button asks to stop, as Cancel does; the box stays up until the
// preparation has stopped.
void TFormReportProgress::reject() { cancelled_ = true; }

} // namespace zazudi::report::form
