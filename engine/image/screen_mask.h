// Parts of the screen that searches on the screen leave out (the screenmask
// family): a host's own windows, which may show the very picture searched for.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QVector>

namespace tavix::image {

constexpr int kScreenMaskMax = 64;

// Replaces the list by `count` rectangles of four corner values each; false,
// with a log line and the list unchanged, when the arguments are refused.
bool setScreenMask(const int* corners, int count);
void clearScreenMask();
int screenMaskCount();
// A copy of the list, in desktop coordinates.
QVector<QRect> screenMask();

// Paints the rectangles of `mask` flat in `grab`, a picture of the screen whose
// top-left pixel lies at `origin` in desktop coordinates. A flat window scores
// 0 against every template that is not flat itself.
void maskGrab(QImage& grab, QPoint origin, const QVector<QRect>& mask);

// The primary screen as searches see it: a fresh grab with the listed
// rectangles painted flat. A null image when nothing can be grabbed.
QImage grabScreenForSearch();

}  // namespace tavix::image
