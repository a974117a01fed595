#include "BoxPicture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <memory>

#include "components/QtPrompts.h"
#include "platform/Prompts.h"

namespace zazudi::test {

void pictureOfBox(const std::function<void()>& ask, const QString& file) {
    const platform::ScopedPrompts boxes(std::make_shared<components::QtPrompts>());
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&file] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        EXPECT_TRUE(box->grab().save(file));
        box->done(0);
    });
    answer.start();
    ask();
}

} // namespace zazudi::test
