// How desktop pixels (the engine's coordinates: origin at the primary output's
// top left) lie over a wlroots compositor's layout. The layout is in logical
// pixels; screencopy hands out device pixels, which differ on a scaled (HiDPI)
// output. Desktop pixels are device pixels, so that a position found in a grab
// is the position clicked: layout = origin + desktop / scale.
#pragma once

#include <vector>

#include "tavix/platform/geometry.h"

namespace tavix::platform::wayland {

struct OutputGeometry {
    Rect layout;       // logical pixels
    int deviceWidth;   // the current mode, in the output's own orientation
    int deviceHeight;
};

struct DesktopMap {
    // Device pixels per layout pixel.
    double scale = 1.0;
    // The primary output's top left in the layout.
    int originX = 0, originY = 0;
    // The outputs on the desktop (indexes into the list mapped), the primary
    // first, and their places in desktop pixels.
    std::vector<int> shown;
    std::vector<Rect> places;
    // The bounding box of the outputs shown, in layout pixels.
    Rect box;
    // Outputs of different scales have no common device pixels: only the
    // primary is on the desktop then.
    bool mixedScales = false;
};

// The output's device pixels per layout pixel (a quarter turn swaps the mode's sides).
double outputScale(const OutputGeometry& output);

// `primary` indexes `outputs`; an empty map when it does not.
DesktopMap mapDesktop(const std::vector<OutputGeometry>& outputs, int primary);

}  // namespace tavix::platform::wayland
