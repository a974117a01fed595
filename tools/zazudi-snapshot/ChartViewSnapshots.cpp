/*
 * Draws the chart views, each built at one common size on the study and saved once pending events
 * are handled. Both functions first obtain the computed analyses and hold them while the views are
 * drawn. Views with several pages are kept open and switched by clicking their own buttons, so the
 * pictures follow the same path as a user's click.
 */
#include "ChartViewSnapshots.h"

#include <QAbstractButton>
#include <QApplication>

#include "SnapshotContext.h"
#include "views/TFrameGraphics.h"
#include "views/TFrameHRV.h"
#include "views/TFramePR.h"
#include "views/TFrameQT.h"
#include "workflow/StudyAnalyses.h"

namespace zazudi::tools {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 900;

// Built hidden and then shown, as the study window does with its views.
template <typename Frame>
void showBuilt(Frame& frame, SnapshotContext& context) {
    frame.resize(kWidth, kHeight);
    frame.setStudy(&context.study());
    frame.show();
    QApplication::processEvents();
}

} // namespace

void renderChartViews(SnapshotContext& context) {
    // Declared before the views, hence destroyed after them, though nothing here reads it by name.
    const std::unique_ptr<workflow::StudyAnalyses> analyses = context.computedAnalyses();
    {
        views::TFrameGraphics graphics;
        showBuilt(graphics, context);
        context.save(graphics, "graphics-view");
        graphics.setStudy(nullptr);
    }
    {
        views::TFramePR pr;
        showBuilt(pr, context);
        context.save(pr, "pr-view");
        pr.setStudy(nullptr);
    }
    views::TFrameQT qt;
    showBuilt(qt, context);
    context.save(qt, "qt-view");
    // The same frame moves on to its QTc page, so the first picture must already be saved.
    qt.btGraphicsQTc()->click();
    QApplication::processEvents();
    context.save(qt, "qtc-view");
    qt.setStudy(nullptr);
}

void renderHrvViews(SnapshotContext& context) {
    const std::unique_ptr<workflow::StudyAnalyses> analyses = context.computedAnalyses();
    views::TFrameHRV hrv;
    showBuilt(hrv, context);
    const std::pair<QAbstractButton*, const char*> pages[] = {{hrv.btTableTime(), "hrv-table-time"},
                                                              {hrv.btGraphicsTime(), "hrv-graphics-time"},
                                                              {hrv.btTableFreq(), "hrv-table-freq"},
                                                              {hrv.btGraphicsFreq(), "hrv-graphics-freq"}};
    for (const auto& [button, name] : pages) {
        // The click may only schedule the repaint, so events are handled before the page is saved.
        button->click();
        QApplication::processEvents();
        context.save(hrv, name);
    }
    hrv.setStudy(nullptr);
}

} // namespace zazudi::tools
