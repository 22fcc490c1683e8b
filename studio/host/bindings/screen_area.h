// A screen area given by a script: {x, y, width, height} (as the boxes of
// ocr.words are), or image.rect's {topLeft, bottomRight} holding the origin and
// the size, as imagev reads it. null or undefined: the whole screen.
#pragma once

#include <QRect>
#include <QVariant>
#include <optional>

namespace vantor {

// The area (an empty QRect for the whole screen); nothing, with a log line
// naming `call`, for a value that is no rectangle.
std::optional<QRect> screenArea(const QVariant& value, const char* call);

}  // namespace vantor
