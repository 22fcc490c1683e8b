// The monitors of a GNOME desktop as Mutter lays them out
// (org.gnome.Mutter.DisplayConfig), so that the screen cast can cover them
// all and the kit can list them.
#pragma once

#include <string>
#include <vector>

#include "tavix/platform/screen.h"

typedef struct _GDBusConnection GDBusConnection;

namespace tavix::platform::gnome {

// The logical monitors in Mutter's layout coordinates (not yet moved so that
// the primary's top left is the origin), primary first; nothing, with the
// reason in `error`, when Mutter does not tell them within `timeoutMs`.
std::vector<Monitor> monitorLayout(GDBusConnection* bus, int timeoutMs, std::string* error);

}  // namespace tavix::platform::gnome
