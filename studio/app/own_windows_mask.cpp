#include "own_windows_mask.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <vector>

#include "tavix/screenmask.h"

namespace vantor {

OwnWindowsMask::OwnWindowsMask(QObject* parent) : QObject(parent) {}

OwnWindowsMask::~OwnWindowsMask()
{
    stop();
}

void OwnWindowsMask::start()
{
    if (!active_) {
        active_ = true;
        qApp->installEventFilter(this);
    }
    update();
}

void OwnWindowsMask::stop()
{
    if (!active_)
        return;
    active_ = false;
    qApp->removeEventFilter(this);
    TX_screenmask_clear();
}

QVector<QRect> OwnWindowsMask::visibleWindowFrames()
{
    QVector<QRect> frames;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !widget->isMinimized())
            frames.append(widget->frameGeometry());
    }
    return frames;
}

bool OwnWindowsMask::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            // Now for a search already on its way, and once more when the
            // change has settled (a hide is reported before it is done).
            update();
            QMetaObject::invokeMethod(this, &OwnWindowsMask::update, Qt::QueuedConnection);
        }
        break;
    default: break;
    }
    return false;
}

void OwnWindowsMask::update()
{
    if (!active_)
        return;
    QVector<QRect> frames = visibleWindowFrames();
    if (frames.size() > TX_SCREENMASK_MAX)
        frames.resize(TX_SCREENMASK_MAX);
    std::vector<int> corners;
    corners.reserve(std::size_t(frames.size()) * 4);
    for (const QRect& frame : frames)
        corners.insert(corners.end(), {frame.left(), frame.top(), frame.right(), frame.bottom()});
    TX_screenmask_set(corners.data(), frames.size());
}

}  // namespace vantor
