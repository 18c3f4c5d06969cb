#pragma once

// A display for a run that draws nothing: SFML's pictures are textures, and a
// texture needs a graphics context, which needs an X display even when no
// window is ever shown. Without one, a private Xvfb server stands in for the
// run, on a display number it finds free. It ends when the tool's process does
// (after SFML's own objects have let go of it at exit), however that ends.
#include <string>

namespace replay {

// Starts the server and points DISPLAY at it; false with a message.
bool StartStandInDisplay(std::string* error);

}  // namespace replay
