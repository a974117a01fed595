#pragma once

#include <QImage>

#include "report/engine/ReportObject.h"

namespace zazudi::report::engine {

// An image read from a file while the report prepares (the template holds no image data), drawn
// scaled into its bounds keeping its proportions.
class PictureObject : public ReportObject {
public:
    explicit PictureObject(std::string name) : ReportObject(std::move(name)) {}
    std::unique_ptr<ReportObject> clone() const override { return std::make_unique<PictureObject>(*this); }

    // Reads the image; false (and an empty image) when the file cannot be read as one.
    bool loadFromFile(const std::string& path);
    const QImage& image() const noexcept { return image_; }

    // A file that the template names, read when the object prints unless an image is loaded already.
    std::string file;

    PictureObject(const PictureObject&) = default;

private:
    QImage image_;
};

} // namespace zazudi::report::engine
