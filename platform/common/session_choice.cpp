#include <string>

#include "tavix/platform/session.h"

namespace tavix::platform {

namespace {

struct BackendName {
    Backend backend;
    const char* name;
    const char* qtPlatform;
};

constexpr BackendName kNames[] = {
    {Backend::None, "none", nullptr},         {Backend::X11, "x11", "xcb"},
    {Backend::Wlroots, "wlroots", "wayland"}, {Backend::Gnome, "gnome", "wayland"},
    {Backend::Windows, "windows", "windows"},
};

std::string busProblem(const SessionFacts& facts)
{
    return "no session bus answers ("
        + (facts.sessionBusProblem.empty() ? std::string("DBUS_SESSION_BUS_ADDRESS is unset")
                                           : facts.sessionBusProblem)
        + ")";
}

BackendChoice forcedChoice(const SessionFacts& facts)
{
    const std::string& forced = facts.forced;
    if (forced == "none")
        return {Backend::None, "TAVIX_BACKEND=none: no backend, screen-bound calls fail"};
    if (forced == "x11") {
        if (!facts.x11Reachable)
            return {Backend::None,
                    "TAVIX_BACKEND=x11, but no X display accepts a connection"
                    " (DISPLAY="
                        + facts.x11Display + ")"};
        return {Backend::X11,
                std::string("TAVIX_BACKEND=x11 on DISPLAY=") + facts.x11Display
                    + (facts.x11IsXWayland ? " (XWayland: only X clients see the input)" : "")};
    }
    if (forced == "wlroots") {
        if (!facts.waylandReachable)
            return {Backend::None,
                    "TAVIX_BACKEND=wlroots, but no Wayland display accepts a"
                    " connection (WAYLAND_DISPLAY="
                        + facts.waylandDisplay + ")"};
        if (!facts.waylandHasWlroots)
            return {Backend::None,
                    "TAVIX_BACKEND=wlroots, but the compositor on " + facts.waylandDisplay
                        + " offers no wlroots screencopy and virtual input"};
        return {Backend::Wlroots,
                "TAVIX_BACKEND=wlroots on WAYLAND_DISPLAY=" + facts.waylandDisplay};
    }
    if (forced == "gnome") {
        if (!facts.sessionBusReachable)
            return {Backend::None, "TAVIX_BACKEND=gnome, but " + busProblem(facts)};
        if (!facts.gnomeRemoteDesktop)
            return {Backend::None,
                    "TAVIX_BACKEND=gnome, but the session bus has no org.gnome.Mutter.RemoteDesktop"
                    " (Mutter is not running, or not for this user)"};
        return {Backend::Gnome, "TAVIX_BACKEND=gnome: Mutter's remote-desktop interface"};
    }
    if (forced == "windows" && facts.windowsDesktop)
        return {Backend::Windows, "TAVIX_BACKEND=windows"};
    return {Backend::None,
            "TAVIX_BACKEND=" + forced + " names no backend of this build (x11, wlroots, gnome, none"
                + (facts.windowsDesktop ? ", windows)" : ")")};
}

}  // namespace

BackendChoice chooseBackend(const SessionFacts& facts)
{
    if (!facts.forced.empty())
        return forcedChoice(facts);
    if (facts.windowsDesktop)
        return {Backend::Windows, "the Windows desktop"};
    // A Wayland session comes first: its X display, if any, is XWayland, where
    // X input and grabs reach only X clients and the root window reads black.
    if (facts.waylandReachable && facts.waylandHasWlroots)
        return {Backend::Wlroots,
                "Wayland display " + facts.waylandDisplay
                    + " offers wlroots screencopy and virtual input"};
    // GNOME offers neither: its own remote-desktop interface on the session bus.
    if (facts.waylandReachable && facts.gnomeRemoteDesktop)
        return {Backend::Gnome, "Wayland display " + facts.waylandDisplay
                                    + " lacks the wlroots protocols; the session bus offers"
                                      " Mutter's remote-desktop interface"};
    if (facts.x11Reachable && !facts.x11IsXWayland)
        return {
            Backend::X11,
            "X display " + facts.x11Display + (facts.waylandReachable ? " (not XWayland)" : "")};
    if (facts.waylandReachable)
        return {Backend::None,
                "the Wayland compositor on " + facts.waylandDisplay
                    + " offers no wlroots screencopy and virtual input, and "
                    + (facts.sessionBusReachable
                           ? std::string("the session bus has no org.gnome.Mutter.RemoteDesktop"
                                         " (KDE Plasma is not served yet)")
                           : busProblem(facts))
                    + (facts.x11Reachable ? ", and its X display is XWayland, where X calls act"
                                            " on nothing"
                                          : "")};
    if (facts.x11Reachable)
        return {Backend::None, "X display " + facts.x11Display
                                   + " is XWayland without its Wayland display: X calls would act"
                                     " on nothing"};
    return {Backend::None, "no display: neither WAYLAND_DISPLAY nor DISPLAY names a reachable one"};
}

const char* backendName(Backend backend)
{
    for (const BackendName& entry : kNames)
        if (entry.backend == backend)
            return entry.name;
    return "none";
}

bool isWaylandBackend(Backend backend)
{
    return backend == Backend::Wlroots || backend == Backend::Gnome;
}

const char* qtPlatformFor(Backend backend)
{
    for (const BackendName& entry : kNames)
        if (entry.backend == backend)
            return entry.qtPlatform;
    return nullptr;
}

}  // namespace tavix::platform
