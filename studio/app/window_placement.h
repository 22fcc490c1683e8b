// Where the studio's windows go on the screen: inside the available area of
// their screen (window managers decorate a window after it is placed, which can
// push its frame past the edge), and back to exactly where they were after the
// studio hid them for a screenshot, a recording or a run.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace vantor {

// `frame` moved (and cut to `area` when larger) so that it lies inside `area`;
// unchanged when it already does.
QRect fittedInside(const QRect& frame, const QRect& area);

// The available area of the screen that holds most of `window`, or the primary one.
QRect availableAreaFor(const QWidget* window);

// Sizes a window that is about to be shown for the first time to `wanted`, at
// most the available area, and centres it there.
void placeCentred(QWidget* window, QSize wanted);

// For the next `ms` milliseconds, moves `window` back inside its screen's
// available area whenever its frame leaves it (the window manager's frame
// arrives after the show).
void keepOnScreen(QWidget* window, int ms = 1500);

// Raises `window` and gives it the focus once the window system shows it
// (asking for the focus of a window not yet mapped is an X error).
void activateWhenShown(QWidget* window);

// A window's place, kept while it is hidden.
class WindowPlace {
public:
    void remember(const QWidget* window);
    // Shows `window` at the remembered place and size and holds it there
    // while the window manager maps it again.
    void showAgain(QWidget* window) const;
    bool valid() const { return valid_; }

private:
    QRect geometry_;
    bool valid_ = false;
};

}  // namespace vantor
