#include "held_stop_key.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace vantor::test {

namespace {

bool refused = false;

int onError(Display*, XErrorEvent*)
{
    refused = true;
    return 0;
}

}  // namespace

HeldStopKey::HeldStopKey() : display_(XOpenDisplay(nullptr))
{
    if (!display_)
        return;
    refused = false;
    XErrorHandler previous = XSetErrorHandler(onError);
    XGrabKey(display_, XKeysymToKeycode(display_, XK_x), ControlMask | Mod1Mask | ShiftMask,
             DefaultRootWindow(display_), True, GrabModeAsync, GrabModeAsync);
    XSync(display_, False);
    XSetErrorHandler(previous);
    held_ = !refused;
}

HeldStopKey::~HeldStopKey()
{
    if (display_)
        XCloseDisplay(display_);
}

}  // namespace vantor::test
