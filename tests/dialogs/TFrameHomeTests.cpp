#include <gtest/gtest.h>

#include <QCommandLinkButton>
#include <QImage>

#include "dialogs/TFrameHome.h"

namespace {

// The share of the link's pixels that are bright: its light text stands on a dark ground, so only
// the text's pixels may be bright, with the pointer over the link or not.
double brightShare(const QImage& image) {
    int bright = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 160) ++bright;
    return double(bright) / (image.width() * image.height());
}

TEST(TFrameHome, LinksStayReadableUnderThePointer) {
    zazudi::dialogs::TFrameHome home;
    home.resize(800, 600);
    home.show();
    for (QCommandLinkButton* link : home.findChildren<QCommandLinkButton*>()) {
        // Taken from the frame, so that the link stands on the panel's own ground.
        const QRect area(link->mapTo(&home, QPoint(0, 0)), link->size());
        const double resting = brightShare(home.grab(area).toImage());
        link->setAttribute(Qt::WA_UnderMouse, true);
        const double hovered = brightShare(home.grab(area).toImage());
        link->setAttribute(Qt::WA_UnderMouse, false);
        EXPECT_LT(resting, 0.25) << link->objectName().toStdString();
        EXPECT_LT(hovered, 0.25) << link->objectName().toStdString();
        EXPECT_GT(hovered, 0.01) << link->objectName().toStdString();
    }
}

} // namespace
