#pragma once

#include <QIcon>

#include "app/MainCommands.h"

namespace zazudi::app {

// The pictures of the toolbar's commands, drawn rather than loaded, so that they stay sharp at any
// scale; a command without a picture of its own gets a null icon.
QIcon commandIcon(Command command);

} // namespace zazudi::app
