// The stop key of the session's backend: a key grab on X11, a binding through
// sway's IPC on sway; other Wayland compositors give a client no global key.
#include "common/native.h"
#include "wayland/sway_ipc.h"
#include "wayland/sway_stop_key.h"
#include "x11/x11_global_key.h"

namespace tavix::platform {

std::unique_ptr<GlobalKeyGrab> native::createGlobalKeyGrab(KeyCombination keys,
                                                           std::function<void()> onPress,
                                                           std::string* error)
{
    const BackendChoice& backend = sessionBackend();
    switch (backend.backend) {
    case Backend::X11: return x11::createGlobalKeyGrab(keys, std::move(onPress), error);
    case Backend::Wlroots:
        if (wayland::SwayIpc::socketPath().empty()) {
            *error =
                "this Wayland desktop offers no global key to a program (only sway's IPC"
                " does); use the stop button or Shift+F5";
            return nullptr;
        }
        return wayland::createSwayKeyGrab(keys, std::move(onPress), error);
    case Backend::Gnome:
        *error =
            "GNOME offers no global key to a program (its remote-desktop interface only"
            " sends input); use the stop button or Shift+F5";
        return nullptr;
    default: *error = "no desktop to take a key from (" + backend.reason + ")"; return nullptr;
    }
}

}  // namespace tavix::platform
