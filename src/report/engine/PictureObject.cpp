/*
 * Reads a picture's image; a failed read also discards the image held before.
 */
#include "report/engine/PictureObject.h"

#include <QString>

namespace zazudi::report::engine {

bool PictureObject::loadFromFile(const std::string& path) {
    image_ = QImage(QString::fromStdString(path));
    return !image_.isNull();
}

} // namespace zazudi::report::engine
