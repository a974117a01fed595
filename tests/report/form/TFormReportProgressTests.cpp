/*
 * Drives one progress dialog through start, cancel, stop and a second start, checking the sheet
 * number it shows and when it is visible.
 */
#include "report/form/TFormReportProgress.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace zazudi::report::form {
namespace {

TEST(TFormReportProgress, CountsSheetsUntilCancelled) {
    TFormReportProgress dialog;
    dialog.start(1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.lbPage().text(), "1");
    EXPECT_TRUE(dialog.progress(4));
    EXPECT_EQ(dialog.lbPage().text(), "4");
    dialog.cancelButton().click();
    // The refused call still updates the label, which is why 5 is read after stop.
    EXPECT_FALSE(dialog.progress(5));
    // Still up until the preparation has stopped.
    EXPECT_TRUE(dialog.isVisible());
    dialog.stop();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.lbPage().text(), "5");

    // The next preparation starts afresh.
    dialog.start(1);
    EXPECT_TRUE(dialog.progress(2));
    dialog.stop();
}

} // namespace
} // namespace zazudi::report::form
