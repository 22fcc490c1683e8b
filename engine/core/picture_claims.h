// What a picture's first bytes make Qt's readers allocate, where the size its
// header reports does not tell: GIF frames may reach past the logical screen,
// and an ICO entry's byte count or an embedded PNG may claim any size.
#pragma once

#include <QByteArray>
#include <QSize>

namespace tavix::core {

// An upper bound of the canvas for the first frame of the GIF in `head` (the
// file's first bytes): each side the larger of the screen's and the first
// frame's right or bottom edge. Invalid when `head` holds no first frame.
QSize gifCanvasBound(const QByteArray& head);

// The most bytes the ICO in `head` makes the reader allocate at once: the
// largest byte count of a directory entry (read in one piece) or of a PNG
// picture inside `head` at 4 bytes per pixel.
qint64 icoLargestClaim(const QByteArray& head);

}  // namespace tavix::core
