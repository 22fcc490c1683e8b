// The probe client's target as a picture and as the data URL scripts take.
#pragma once

#include <QBuffer>
#include <QImage>

#include "probe_layout.h"

namespace tavix::test {

inline QImage probeTarget()
{
    QImage image(PROBE_TARGET_SIZE, PROBE_TARGET_SIZE, QImage::Format_RGB32);
    for (int y = 0; y < PROBE_TARGET_SIZE; ++y)
        for (int x = 0; x < PROBE_TARGET_SIZE; ++x)
            image.setPixel(x, y,
                           0xff000000u | probe_colour(PROBE_TARGET_X + x, PROBE_TARGET_Y + y));
    return image;
}

inline QByteArray probeTargetDataUrl()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    probeTarget().save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64();
}

}  // namespace tavix::test
