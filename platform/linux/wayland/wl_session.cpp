#include "wl_session.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <wayland-client.h>

#include "foreign_toplevels.h"
#include "tavix/platform/log.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace tavix::platform::wayland {

namespace {

template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted)
{
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version)
{
    static_cast<Session*>(data)->addGlobal(registry, name, interface, version);
}

void onGlobalRemove(void* data, wl_registry*, std::uint32_t name)
{
    static_cast<Session*>(data)->removeGlobal(name);
}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

Output* outputOf(void* data, const void* proxy)
{
    return static_cast<Session*>(data)->outputFor(proxy);
}

void onGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t, const char*, const char*, std::int32_t)
{
}

void onMode(void* data, wl_output* proxy, std::uint32_t flags, std::int32_t width,
            std::int32_t height, std::int32_t)
{
    Output* output = outputOf(data, proxy);
    if (output && (flags & WL_OUTPUT_MODE_CURRENT)) {
        output->modeWidth = width;
        output->modeHeight = height;
    }
}

void onDone(void*, wl_output*) {}

void onScale(void* data, wl_output* proxy, std::int32_t factor)
{
    if (Output* output = outputOf(data, proxy))
        output->scale = std::max(1, factor);
}

const wl_output_listener kOutputListener = {onGeometry, onMode, onDone, onScale, nullptr, nullptr};

void onLogicalPosition(void* data, zxdg_output_v1* proxy, std::int32_t x, std::int32_t y)
{
    if (Output* output = outputOf(data, proxy)) {
        output->logical.x = x;
        output->logical.y = y;
        output->hasLogical = true;
    }
}

void onLogicalSize(void* data, zxdg_output_v1* proxy, std::int32_t width, std::int32_t height)
{
    if (Output* output = outputOf(data, proxy)) {
        output->logical.width = width;
        output->logical.height = height;
    }
}

void onXdgDone(void*, zxdg_output_v1*) {}
void onXdgName(void*, zxdg_output_v1*, const char*) {}
void onXdgDescription(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kXdgOutputListener = {onLogicalPosition, onLogicalSize, onXdgDone,
                                                    onXdgName, onXdgDescription};

// The output's rectangle in layout pixels.
Rect placeOf(const Output& output)
{
    if (output.hasLogical && output.logical.width > 0 && output.logical.height > 0)
        return output.logical;
    return {output.logical.x, output.logical.y, output.modeWidth / output.scale,
            output.modeHeight / output.scale};
}

}  // namespace

Session* Session::instance()
{
    static Session* const session = []() -> Session* {
        wl_display* display = wl_display_connect(nullptr);
        if (!display) {
            logLine("Wayland: wl_display_connect failed: " + std::string(std::strerror(errno)));
            return nullptr;
        }
        auto* created = new Session(display);
        if (!created->bindAll()) {
            delete created;
            return nullptr;
        }
        return created;
    }();
    return session;
}

Session::Session(wl_display* display) : display_(display) {}

Session::~Session()
{
    toplevels_.reset();
    if (display_)
        wl_display_disconnect(display_);
}

bool Session::bindAll()
{
    std::lock_guard<std::mutex> guard(mutex_);
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // The first round trip announces the globals, the second their first events.
    if (!roundtrip() || !roundtrip())
        return false;
    const struct {
        const void* bound;
        const char* name;
    } needed[] = {
        {shm_, "wl_shm"},
        {seat_, "wl_seat"},
        {screencopy_, "zwlr_screencopy_manager_v1"},
        {pointerManager_, "zwlr_virtual_pointer_manager_v1"},
        {keyboardManager_, "zwp_virtual_keyboard_manager_v1"},
    };
    std::string missing;
    for (const auto& global : needed)
        if (!global.bound)
            missing += std::string(missing.empty() ? "" : ", ") + global.name;
    if (outputs_.empty())
        missing += std::string(missing.empty() ? "" : ", ") + "wl_output";
    if (!missing.empty()) {
        logLine("Wayland: the compositor does not offer " + missing);
        return false;
    }
    return true;
}

void Session::addGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                        std::uint32_t version)
{
    const std::string which(interface);
    if (which == wl_shm_interface.name) {
        shm_ = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (which == wl_seat_interface.name) {
        // The first seat: a desktop has one.
        if (!seat_)
            seat_ = bind<wl_seat>(registry, name, &wl_seat_interface, version, 1);
    } else if (which == wl_output_interface.name) {
        auto output = std::make_unique<Output>();
        output->name = name;
        output->output = bind<wl_output>(registry, name, &wl_output_interface, version, 2);
        wl_output_add_listener(output->output, &kOutputListener, this);
        outputs_.push_back(std::move(output));
        watchOutput(*outputs_.back());
    } else if (which == zxdg_output_manager_v1_interface.name) {
        xdgOutputManager_ = bind<zxdg_output_manager_v1>(
            registry, name, &zxdg_output_manager_v1_interface, version, 2);
        for (auto& output : outputs_)
            watchOutput(*output);
    } else if (which == zwlr_screencopy_manager_v1_interface.name) {
        screencopy_ = bind<zwlr_screencopy_manager_v1>(
            registry, name, &zwlr_screencopy_manager_v1_interface, version, 3);
    } else if (which == zwlr_virtual_pointer_manager_v1_interface.name) {
        pointerManager_ = bind<zwlr_virtual_pointer_manager_v1>(
            registry, name, &zwlr_virtual_pointer_manager_v1_interface, version, 2);
    } else if (which == zwp_virtual_keyboard_manager_v1_interface.name) {
        keyboardManager_ = bind<zwp_virtual_keyboard_manager_v1>(
            registry, name, &zwp_virtual_keyboard_manager_v1_interface, version, 1);
    } else if (which == zwlr_foreign_toplevel_manager_v1_interface.name && !toplevels_) {
        toplevels_ = std::make_unique<ForeignToplevels>(
            *this,
            bind<zwlr_foreign_toplevel_manager_v1>(
                registry, name, &zwlr_foreign_toplevel_manager_v1_interface, version, 3));
    }
}

void Session::removeGlobal(std::uint32_t name)
{
    // An unplugged monitor: its grabs and place go with it.
    auto gone = std::find_if(
        outputs_.begin(), outputs_.end(),
        [name](const std::unique_ptr<Output>& output) { return output->name == name; });
    if (gone == outputs_.end())
        return;
    if ((*gone)->xdgOutput)
        zxdg_output_v1_destroy((*gone)->xdgOutput);
    wl_output_destroy((*gone)->output);
    outputs_.erase(gone);
}

void Session::watchOutput(Output& output)
{
    if (!xdgOutputManager_ || output.xdgOutput)
        return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputManager_, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &kXdgOutputListener, this);
}

Output* Session::outputFor(const void* proxy)
{
    for (auto& output : outputs_)
        if (static_cast<const void*>(output->output) == proxy
            || static_cast<const void*>(output->xdgOutput) == proxy)
            return output.get();
    return nullptr;
}

bool Session::broken() const
{
    return wl_display_get_error(display_) != 0;
}

bool Session::dispatchUntil(const std::function<bool()>& done, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (broken()) {
            logLine("Wayland: the connection to the compositor is broken (error "
                    + std::to_string(wl_display_get_error(display_)) + ")");
            return false;
        }
        while (wl_display_prepare_read(display_) != 0)
            wl_display_dispatch_pending(display_);
        if (done()) {
            wl_display_cancel_read(display_);
            break;
        }
        wl_display_flush(display_);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            wl_display_cancel_read(display_);
            logLine("Wayland: the compositor did not answer within " + std::to_string(timeoutMs)
                    + " ms");
            return false;
        }
        pollfd watched{wl_display_get_fd(display_), POLLIN, 0};
        const int ready = poll(&watched, 1, int(left.count()));
        if (ready > 0) {
            wl_display_read_events(display_);
        } else {
            wl_display_cancel_read(display_);
            if (ready < 0 && errno != EINTR)
                return false;
        }
        wl_display_dispatch_pending(display_);
    }
    return true;
}

namespace {
void onSyncDone(void* data, wl_callback* callback, std::uint32_t)
{
    *static_cast<bool*>(data) = true;
    wl_callback_destroy(callback);
}
const wl_callback_listener kSyncListener = {onSyncDone};
}  // namespace

bool Session::roundtrip(int timeoutMs)
{
    // Allocated so that a reply after a time-out writes somewhere harmless.
    static bool abandoned = false;
    auto* done = new bool(false);
    wl_callback* callback = wl_display_sync(display_);
    wl_callback_add_listener(callback, &kSyncListener, done);
    const bool answered = dispatchUntil([done] { return *done; }, timeoutMs);
    // A reply after a time-out writes to `abandoned`: `done` goes either way.
    if (!answered)
        wl_callback_set_user_data(callback, &abandoned);
    delete done;
    return answered;
}

const Output* Session::primary() const
{
    // The output at the layout's origin, as desktops place their primary;
    // else the first one announced.
    for (const auto& output : outputs_)
        if (placeOf(*output).x == 0 && placeOf(*output).y == 0)
            return output.get();
    return outputs_.empty() ? nullptr : outputs_.front().get();
}

DesktopMap Session::desktop(std::vector<const Output*>* shown) const
{
    std::vector<OutputGeometry> geometries;
    std::vector<const Output*> listed;
    int first = -1;
    const Output* primaryOutput = primary();
    for (const auto& output : outputs_) {
        const Rect place = placeOf(*output);
        if (place.isEmpty())
            continue;
        if (output.get() == primaryOutput)
            first = int(listed.size());
        geometries.push_back({place, output->modeWidth, output->modeHeight});
        listed.push_back(output.get());
    }
    DesktopMap map = mapDesktop(geometries, first);
    static std::once_flag told;
    if (map.mixedScales)
        std::call_once(told, [] {
            logLine(
                "Wayland: the outputs have different scales; only the primary output is "
                "grabbed and reached");
        });
    if (shown) {
        shown->clear();
        for (int index : map.shown)
            shown->push_back(listed[std::size_t(index)]);
    }
    return map;
}

std::vector<Rect> Session::screens()
{
    std::lock_guard<std::mutex> guard(mutex_);
    // Monitors come and go: their announcements are handled first.
    roundtrip();
    return desktop().places;
}

Rect outputPlace(const Output& output)
{
    return placeOf(output);
}

}  // namespace tavix::platform::wayland
