#include "window_placement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>

namespace vantor {

namespace {

// Re-applies `correct` to `window` for `ms` milliseconds from its show, on
// each of its moves, resizes and shows and every 50 ms between them, then
// removes itself. The window manager frames and places a window after Qt has
// shown it, and Qt does not always hear of the place it ends up at.
class PlacementHold : public QObject {
public:
    PlacementHold(QWidget* window, int ms, std::function<void(QWidget*)> correct)
        : QObject(window), window_(window), ms_(ms), correct_(std::move(correct))
    {
        window->installEventFilter(this);
        connect(&tick_, &QTimer::timeout, this, &PlacementHold::apply);
        // The time counts from the show: a window made long before it is
        // shown is held once it is.
        if (window->isVisible())
            begin();
        correct_(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (!clock_.isValid())
                begin();
            Q_FALLTHROUGH();
        case QEvent::Move:
        case QEvent::Resize:
            // After the event: the geometry it reports is then the window's.
            QMetaObject::invokeMethod(this, &PlacementHold::apply, Qt::QueuedConnection);
            break;
        default: break;
        }
        return false;
    }

private:
    void begin()
    {
        clock_.start();
        tick_.start(50);
    }
    void apply()
    {
        if (!window_)
            return;
        if (clock_.isValid() && clock_.elapsed() > ms_) {
            tick_.stop();
            window_->removeEventFilter(this);
            deleteLater();
            return;
        }
        if (window_->isVisible())
            correct_(window_);
    }

    QPointer<QWidget> window_;
    int ms_;
    std::function<void(QWidget*)> correct_;
    QElapsedTimer clock_;
    QTimer tick_;
};

void fitFrame(QWidget* window)
{
    const QRect area = availableAreaFor(window);
    const QRect frame = window->frameGeometry();
    if (area.isEmpty() || area.contains(frame))
        return;
    const QRect fitted = fittedInside(frame, area);
    const QSize margins = frame.size() - window->size();
    if (fitted.size() != frame.size())
        window->resize(fitted.size() - margins);
    window->move(fitted.topLeft());
}

}  // namespace

QRect fittedInside(const QRect& frame, const QRect& area)
{
    if (area.isEmpty() || area.contains(frame))
        return frame;
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    return fitted;
}

QRect availableAreaFor(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    QScreen* best = QGuiApplication::primaryScreen();
    int bestArea = -1;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(frame);
        const int area = common.isEmpty() ? 0 : common.width() * common.height();
        if (area > bestArea && area > 0) {
            best = screen;
            bestArea = area;
        }
    }
    return best ? best->availableGeometry() : QRect();
}

void placeCentred(QWidget* window, QSize wanted)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const QRect area = screen->availableGeometry();
    // Room for a window manager's title bar and borders, which arrive later.
    const QSize room = area.size() - QSize(16, 48);
    const QSize size = wanted.boundedTo(room.expandedTo(QSize(200, 150)));
    window->resize(size);
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2 + 12));
    keepOnScreen(window);
}

void keepOnScreen(QWidget* window, int ms)
{
    new PlacementHold(window, ms, fitFrame);
}

void activateWhenShown(QWidget* window)
{
    auto* poll = new QTimer(window);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, clock] {
        const QWindow* native = window->windowHandle();
        const bool shown = native && native->isExposed();
        if (shown) {
            window->raise();
            window->activateWindow();
        }
        if (shown || clock->elapsed() > 2000 || !window->isVisible()) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

void WindowPlace::remember(const QWidget* window)
{
    geometry_ = window->geometry();
    valid_ = true;
}

void WindowPlace::showAgain(QWidget* window) const
{
    if (!valid_) {
        window->show();
        return;
    }
    window->show();
    const QRect geometry = geometry_;
    new PlacementHold(window, 1000, [geometry](QWidget* w) {
        if (w->size() != geometry.size())
            w->resize(geometry.size());
        // Where the window system has the inside now (Qt's own idea of the
        // place can be stale after the window manager has framed it again).
        const QPoint inside = w->mapToGlobal(QPoint(0, 0));
        if (inside != geometry.topLeft())
            w->move(w->pos() + geometry.topLeft() - inside);
    });
}

}  // namespace vantor
