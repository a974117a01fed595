/*
 * Saves pictures of the message boxes that a piece of code brings up, and answers them so that the
 * code can finish. A timer looks for the active modal box every 10 ms while the caller's function
 * runs, and passes a visible one on to be grabbed and closed.
 */
#include "BoxPicture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "components/QtPrompts.h"
#include "platform/Prompts.h"

namespace zazudi::test {
namespace {

// Runs ask() with the real prompts, handing each box that comes up to answer once it is shown.
void withEachBox(const std::function<void()>& ask, const std::function<void(QMessageBox&)>& answer) {
    const platform::ScopedPrompts boxes(std::make_shared<components::QtPrompts>());
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) answer(*box);
    });
    // The timer must run before ask(), which blocks while a box is open; the box's own event loop
    // then delivers the ticks.
    poll.start();
    ask();
}

} // namespace

void pictureOfBox(const std::function<void()>& ask, const QString& file) {
    withEachBox(ask, [&file](QMessageBox& box) {
        EXPECT_TRUE(box.grab().save(file));
        box.done(0);
    });
}

void picturesOfBoxes(const std::function<void()>& ask, const std::vector<QString>& files) {
    std::size_t next = 0;
    withEachBox(ask, [&](QMessageBox& box) {
        if (next < files.size()) {
            EXPECT_TRUE(box.grab().save(files[next++]));
        }
        // Boxes beyond the list of files are still answered, since an open box would keep ask()
        // from returning.
        if (QPushButton* answer = box.defaultButton()) {
            answer->click();
        } else {
            box.done(0);
        }
    });
    EXPECT_EQ(next, files.size()) << "fewer boxes than pictures";
}

} // namespace zazudi::test
