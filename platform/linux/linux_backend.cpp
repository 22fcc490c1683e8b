// Linux: the backend the session offers (see session_choice.cpp): X11 through
// the engine's own connection (XTest for input, MIT-SHM for grabs), the
// wlroots protocols on a Wayland compositor, or Mutter's remote-desktop
// session on GNOME; the file systems for device facts.
#include <cstdlib>

#include "common/native.h"
#include "gnome/gnome_input.h"
#include "gnome/gnome_probe.h"
#include "gnome/gnome_screen.h"
#include "linux_device.h"
#include "tavix/platform/toplevels.h"
#include "wayland/foreign_toplevels.h"
#include "wayland/screencopy_screen.h"
#include "wayland/wayland_input.h"
#include "wayland/wl_session.h"
#include "x11/x11_connection.h"
#include "x11/x11_input.h"
#include "x11/x11_probe.h"
#include "x11/x11_shm_screen.h"

namespace tavix::platform {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

Backend chosen()
{
    return sessionBackend().backend;
}

}  // namespace

std::optional<std::vector<TopLevel>> topLevels()
{
    if (chosen() != Backend::Wlroots)
        return std::nullopt;
    wayland::ForeignToplevels* list = wayland::ForeignToplevels::instance();
    if (!list)
        return std::nullopt;
    return list->list();
}

bool activateTopLevel(const std::string& titlePart)
{
    wayland::ForeignToplevels* list =
        chosen() == Backend::Wlroots ? wayland::ForeignToplevels::instance() : nullptr;
    return list && list->activate(titlePart);
}

namespace native {

SessionFacts probeSession()
{
    SessionFacts facts;
    facts.forced = environment("TAVIX_BACKEND");
    facts.waylandDisplay = environment("WAYLAND_DISPLAY");
    facts.x11Display = environment("DISPLAY");
    const wayland::WaylandProbe wayland = wayland::probeWayland();
    facts.waylandReachable = wayland.reachable;
    facts.waylandHasWlroots = wayland.hasWlroots;
    // The bus only where the Wayland display cannot serve us itself.
    if ((wayland.reachable && !wayland.hasWlroots) || facts.forced == "gnome") {
        const gnome::GnomeProbe bus = gnome::probeGnome();
        facts.sessionBusReachable = bus.busReachable;
        facts.sessionBusProblem = bus.busProblem;
        facts.gnomeRemoteDesktop = bus.hasRemoteDesktop;
    }
    const x11::X11Probe x11 = x11::probeX11();
    facts.x11Reachable = x11.reachable;
    facts.x11IsXWayland = x11.xwayland;
    return facts;
}

std::unique_ptr<InputBackend> createInput()
{
    switch (chosen()) {
    case Backend::X11: {
        x11::Connection* connection = x11::Connection::instance();
        if (!connection || !connection->hasXTest())
            return nullptr;
        return std::make_unique<x11::Input>(*connection);
    }
    case Backend::Wlroots: {
        wayland::Session* session = wayland::Session::instance();
        return session ? wayland::Input::create(*session) : nullptr;
    }
    case Backend::Gnome: {
        gnome::MutterSession* session = gnome::MutterSession::instance();
        return session ? gnome::Input::create(*session) : nullptr;
    }
    default: return nullptr;
    }
}

std::unique_ptr<ScreenBackend> createScreen()
{
    switch (chosen()) {
    case Backend::X11: {
        x11::Connection* connection = x11::Connection::instance();
        return connection ? x11::ShmScreen::create(*connection) : nullptr;
    }
    case Backend::Wlroots: {
        wayland::Session* session = wayland::Session::instance();
        return session ? std::make_unique<wayland::ScreencopyScreen>(*session) : nullptr;
    }
    case Backend::Gnome: {
        gnome::MutterSession* session = gnome::MutterSession::instance();
        return session ? gnome::Screen::create(*session) : nullptr;
    }
    default: return nullptr;
    }
}

std::unique_ptr<device::DeviceBackend> createDevice()
{
    return std::make_unique<device::LinuxDevice>();
}

bool displayReachable()
{
    switch (chosen()) {
    case Backend::X11: return x11::Connection::instance() != nullptr;
    case Backend::Wlroots: return wayland::Session::instance() != nullptr;
    case Backend::Gnome: return gnome::MutterSession::instance() != nullptr;
    default: return false;
    }
}

std::vector<Rect> screens()
{
    // On X11 Qt reads the same RandR screens the backend would.
    if (chosen() == Backend::Gnome) {
        gnome::MutterSession* session = gnome::MutterSession::instance();
        std::vector<Rect> areas;
        if (session)
            for (const Monitor& monitor : session->monitors())
                areas.push_back(monitor.area);
        return areas;
    }
    if (chosen() != Backend::Wlroots)
        return {};
    wayland::Session* session = wayland::Session::instance();
    return session ? session->screens() : std::vector<Rect>{};
}

}  // namespace native

}  // namespace tavix::platform
