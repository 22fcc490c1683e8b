#include "display_layout.h"

#include <gio/gio.h>

#include <algorithm>
#include <map>
#include <utility>

namespace tavix::platform::gnome {

namespace {

// DisplayConfig's "layout-mode": logical monitors measured in logical pixels
// (a monitor's mode divided by its scale), or in the mode's own pixels.
constexpr std::uint32_t kLogicalLayout = 1;

using Size = std::pair<int, int>;

// Each monitor's current mode, by connector.
std::map<std::string, Size> currentModes(GVariant* monitors)
{
    std::map<std::string, Size> modes;
    GVariantIter monitorIter;
    g_variant_iter_init(&monitorIter, monitors);
    GVariant* monitor = nullptr;
    while ((monitor = g_variant_iter_next_value(&monitorIter))) {
        const char* connector = nullptr;
        GVariant* modeList = nullptr;
        g_variant_get(monitor, "((&ssss)@a(siiddada{sv})@a{sv})", &connector, nullptr, nullptr,
                      nullptr, &modeList, nullptr);
        GVariantIter modeIter;
        g_variant_iter_init(&modeIter, modeList);
        GVariant* mode = nullptr;
        while ((mode = g_variant_iter_next_value(&modeIter))) {
            gint32 width = 0, height = 0;
            GVariant* properties = nullptr;
            g_variant_get(mode, "(&siiddad@a{sv})", nullptr, &width, &height, nullptr, nullptr,
                          nullptr, &properties);
            gboolean current = FALSE;
            g_variant_lookup(properties, "is-current", "b", &current);
            if (current)
                modes[connector] = {width, height};
            g_variant_unref(properties);
            g_variant_unref(mode);
        }
        g_variant_unref(modeList);
        g_variant_unref(monitor);
    }
    return modes;
}

}  // namespace

std::vector<Monitor> monitorLayout(GDBusConnection* bus, int timeoutMs, std::string* error)
{
    GError* failure = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
        "org.gnome.Mutter.DisplayConfig", "GetCurrentState", nullptr,
        G_VARIANT_TYPE("(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, &failure);
    if (!reply) {
        *error = std::string("GetCurrentState: ") + (failure ? failure->message : "no answer");
        g_clear_error(&failure);
        return {};
    }
    GVariant* monitors = nullptr;
    GVariant* logical = nullptr;
    GVariant* properties = nullptr;
    g_variant_get(reply, "(u@a((ssss)a(siiddada{sv})a{sv})@a(iiduba(ssss)a{sv})@a{sv})", nullptr,
                  &monitors, &logical, &properties);
    guint32 layoutMode = 0;
    g_variant_lookup(properties, "layout-mode", "u", &layoutMode);
    const std::map<std::string, Size> modes = currentModes(monitors);

    std::vector<Monitor> result;
    GVariantIter logicalIter;
    g_variant_iter_init(&logicalIter, logical);
    GVariant* entry = nullptr;
    while ((entry = g_variant_iter_next_value(&logicalIter))) {
        gint32 x = 0, y = 0;
        double scale = 1;
        guint32 transform = 0;
        gboolean primary = FALSE;
        GVariant* shown = nullptr;
        g_variant_get(entry, "(iidub@a(ssss)@a{sv})", &x, &y, &scale, &transform, &primary, &shown,
                      nullptr);
        // A logical monitor shows one monitor, or several mirroring each other.
        Size size{0, 0};
        if (g_variant_n_children(shown) > 0) {
            const char* connector = nullptr;
            g_variant_get_child(shown, 0, "(&ssss)", &connector, nullptr, nullptr, nullptr);
            const auto mode = modes.find(connector);
            if (mode != modes.end())
                size = mode->second;
        }
        g_variant_unref(shown);
        g_variant_unref(entry);
        // Transforms 1, 3, 5 and 7 turn the monitor a quarter.
        if (transform % 2 == 1)
            std::swap(size.first, size.second);
        if (layoutMode == kLogicalLayout && scale > 0) {
            size.first = int(size.first / scale + 0.5);
            size.second = int(size.second / scale + 0.5);
        }
        if (size.first <= 0 || size.second <= 0)
            continue;
        result.push_back(Monitor{Rect{x, y, size.first, size.second}, scale, bool(primary)});
    }
    g_variant_unref(monitors);
    g_variant_unref(logical);
    g_variant_unref(properties);
    g_variant_unref(reply);
    std::stable_partition(result.begin(), result.end(),
                          [](const Monitor& monitor) { return monitor.primary; });
    if (result.empty())
        *error = "Mutter lists no monitor";
    return result;
}

}  // namespace tavix::platform::gnome
