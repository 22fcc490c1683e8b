#include "x11_probe.h"

#include <cstring>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace tavix::platform::x11 {

namespace {

// XWayland names itself by an extension (newer servers) or by its RandR
// outputs, "XWAYLAND0" and on (22.1 has no extension).
bool isXWayland(Display* display)
{
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display, "XWAYLAND", &opcode, &event, &error))
        return true;
    if (!XRRQueryExtension(display, &event, &error))
        return false;
    XRRScreenResources* resources =
        XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (!resources)
        return false;
    bool found = false;
    for (int i = 0; i < resources->noutput && !found; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (!output)
            continue;
        found = output->name && std::strncmp(output->name, "XWAYLAND", 8) == 0;
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return found;
}

}  // namespace

X11Probe probeX11()
{
    X11Probe probe;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return probe;
    probe.reachable = true;
    probe.xwayland = isXWayland(display);
    XCloseDisplay(display);
    return probe;
}

}  // namespace tavix::platform::x11
