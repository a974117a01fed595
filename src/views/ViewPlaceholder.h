#pragma once

#include <QString>
#include <QWidget>

namespace zazudi::views {

// Stands in a frame's place until its view is built: the view's name, centred on a quiet
// background, so that a person sees which view the window shows.
class ViewPlaceholder : public QWidget {
public:
    explicit ViewPlaceholder(QString title, QWidget* parent = nullptr);

    const QString& title() const noexcept { return title_; }
    void setTitle(QString title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};

} // namespace zazudi::views
