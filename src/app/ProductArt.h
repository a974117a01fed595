#pragma once

#include <QImage>
#include <QPixmap>

// The product's pictures, drawn rather than shipped: a heartbeat on ECG paper.
namespace zazudi::app {

// The tall picture beside the about box's texts.
QPixmap productPicture(int width, int height);
// The program icon at the given edge length (32 for the about box).
QPixmap programIcon(int size);
// The same icon as an image: drawn without an application object, so that the build can write the
// desktop's icon files from it.
QImage programIconImage(int size);

} // namespace zazudi::app
