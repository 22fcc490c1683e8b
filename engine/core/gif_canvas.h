// The size of the canvas Qt's GIF reader allocates for a picture's first frame,
// which its header alone does not tell: a frame may reach past the logical
// screen, and a screen side of 0 takes the frame's extent.
#pragma once

#include <QByteArray>
#include <QSize>

namespace tavix::core {

// An upper bound of the canvas for the first frame of the GIF in `head` (the
// file's first bytes): each side the larger of the screen's and the first
// frame's right or bottom edge. Invalid when `head` holds no first frame.
QSize gifCanvasBound(const QByteArray& head);

}  // namespace tavix::core
