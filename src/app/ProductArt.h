#pragma once

#include <QPixmap>

// The product's pictures, drawn rather than shipped: a heartbeat on ECG paper.
namespace zazudi::app {

// The tall picture beside the about box's texts.
QPixmap productPicture(int width, int height);
// The program icon at the given edge length (32 for the about box).
QPixmap programIcon(int size);

} // namespace zazudi::app
