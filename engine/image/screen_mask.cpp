#include "image/screen_mask.h"

#include <QPainter>
#include <QtGlobal>
#include <algorithm>
#include <mutex>

#include "core/desktop.h"

namespace tavix::image {

namespace {

// Far outside any desktop, yet small enough that a rectangle's width cannot overflow.
constexpr int kCoordinateLimit = 1 << 28;

// Mid grey: painted over a host's window it shows as a plain block in a
// grab that a user looks at while debugging a search.
const QColor kMaskColour(128, 128, 128);

std::mutex& maskMutex()
{
    static std::mutex mutex;
    return mutex;
}

QVector<QRect>& maskList()
{
    static QVector<QRect> list;
    return list;
}

int clampCoordinate(int value)
{
    return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

QRect rectFromCorners(const int* c)
{
    const int x1 = clampCoordinate(c[0]), y1 = clampCoordinate(c[1]);
    const int x2 = clampCoordinate(c[2]), y2 = clampCoordinate(c[3]);
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                 QPoint(std::max(x1, x2), std::max(y1, y2)));
}

}  // namespace

bool setScreenMask(const int* corners, int count)
{
    if (count < 0 || count > kScreenMaskMax) {
        qWarning("screenmask: %d rectangles refused (0 to %d)", count, kScreenMaskMax);
        return false;
    }
    if (count > 0 && !corners) {
        qWarning("screenmask: no corners for %d rectangles", count);
        return false;
    }
    QVector<QRect> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(rectFromCorners(corners + 4 * i));
    std::lock_guard<std::mutex> lock(maskMutex());
    maskList() = std::move(list);
    return true;
}

void clearScreenMask()
{
    std::lock_guard<std::mutex> lock(maskMutex());
    maskList().clear();
}

int screenMaskCount()
{
    std::lock_guard<std::mutex> lock(maskMutex());
    return maskList().size();
}

QVector<QRect> screenMask()
{
    std::lock_guard<std::mutex> lock(maskMutex());
    return maskList();
}

void maskGrab(QImage& grab, QPoint origin, const QVector<QRect>& mask)
{
    if (grab.isNull() || mask.isEmpty())
        return;
    const QRect picture(QPoint(0, 0), grab.size());
    QPainter painter(&grab);
    for (const QRect& rect : mask) {
        const QRect inside = rect.translated(-origin).intersected(picture);
        if (!inside.isEmpty())
            painter.fillRect(inside, kMaskColour);
    }
}

QImage grabScreenForSearch()
{
    QImage grab = core::grabScreen();
    maskGrab(grab, core::primaryScreenGeometry().topLeft(), screenMask());
    return grab;
}

}  // namespace tavix::image
