// Whether the session bus offers Mutter's remote-desktop interface, asked on
// a connection of its own that is closed again.
#pragma once

#include <string>

namespace tavix::platform::gnome {

struct GnomeProbe {
    bool busReachable = false;
    bool hasRemoteDesktop = false;
    std::string busProblem;  // why the bus was not reached
};

GnomeProbe probeGnome();

}  // namespace tavix::platform::gnome
