#include "foreign_toplevels.h"

#include <algorithm>
#include <mutex>

#include <wayland-client.h>

#include "tavix/platform/log.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace tavix::platform::wayland {

namespace {

using Handle = ForeignToplevels::Handle;

Handle* handleOf(void* data)
{
    return static_cast<Handle*>(data);
}

void onTitle(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title)
{
    handleOf(data)->window.title = title ? title : "";
}

void onAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId)
{
    handleOf(data)->window.appId = appId ? appId : "";
}

void onOutputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onOutputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}

void onState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states)
{
    Handle* handle = handleOf(data);
    handle->window.active = false;
    handle->window.minimized = false;
    handle->window.maximized = false;
    const auto* entries = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
        handle->window.active |= entries[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
        handle->window.minimized |= entries[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED;
        handle->window.maximized |= entries[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MAXIMIZED;
    }
}

void onDone(void*, zwlr_foreign_toplevel_handle_v1*) {}

void onClosed(void* data, zwlr_foreign_toplevel_handle_v1*)
{
    handleOf(data)->closed = true;
}

void onParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

const zwlr_foreign_toplevel_handle_v1_listener kHandleListener = {
    onTitle, onAppId, onOutputEnter, onOutputLeave, onState, onDone, onClosed, onParent,
};

void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                zwlr_foreign_toplevel_handle_v1* proxy)
{
    static_cast<ForeignToplevels*>(data)->add(proxy);
}

void onFinished(void*, zwlr_foreign_toplevel_manager_v1*) {}

const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {onToplevel, onFinished};

}  // namespace

ForeignToplevels* ForeignToplevels::instance()
{
    Session* session = Session::instance();
    return session ? session->toplevels() : nullptr;
}

ForeignToplevels::ForeignToplevels(Session& session, zwlr_foreign_toplevel_manager_v1* manager)
    : session_(session)
{
    zwlr_foreign_toplevel_manager_v1_add_listener(manager, &kManagerListener, this);
}

void ForeignToplevels::add(zwlr_foreign_toplevel_handle_v1* proxy)
{
    auto handle = std::make_unique<Handle>();
    handle->proxy = proxy;
    handle->window.id = nextId_++;
    zwlr_foreign_toplevel_handle_v1_add_listener(proxy, &kHandleListener, handle.get());
    handles_.push_back(std::move(handle));
}

void ForeignToplevels::forgetClosed()
{
    for (auto it = handles_.begin(); it != handles_.end();) {
        if ((*it)->closed) {
            zwlr_foreign_toplevel_handle_v1_destroy((*it)->proxy);
            it = handles_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<TopLevel> ForeignToplevels::list()
{
    return current().value_or(std::vector<TopLevel>{});
}

std::optional<std::vector<TopLevel>> ForeignToplevels::current()
{
    std::lock_guard<std::mutex> guard(session_.lock());
    if (!session_.roundtrip())
        return std::nullopt;
    forgetClosed();
    std::vector<TopLevel> windows;
    for (const auto& handle : handles_)
        windows.push_back(handle->window);
    return windows;
}

bool ForeignToplevels::activate(const std::string& titlePart)
{
    std::lock_guard<std::mutex> guard(session_.lock());
    session_.roundtrip();
    forgetClosed();
    for (const auto& handle : handles_) {
        if (handle->window.title.find(titlePart) == std::string::npos)
            continue;
        zwlr_foreign_toplevel_handle_v1_activate(handle->proxy, session_.seat());
        return session_.roundtrip();
    }
    logLine("No window's title contains \"" + titlePart + "\"");
    return false;
}

bool ForeignToplevels::send(std::uint64_t id, Request request)
{
    std::lock_guard<std::mutex> guard(session_.lock());
    session_.roundtrip();
    forgetClosed();
    const auto found = std::find_if(handles_.begin(), handles_.end(),
                                    [id](const auto& handle) { return handle->window.id == id; });
    if (found == handles_.end())
        return false;
    zwlr_foreign_toplevel_handle_v1* proxy = (*found)->proxy;
    switch (request) {
    case Request::Activate: zwlr_foreign_toplevel_handle_v1_activate(proxy, session_.seat()); break;
    case Request::Minimize: zwlr_foreign_toplevel_handle_v1_set_minimized(proxy); break;
    case Request::Maximize: zwlr_foreign_toplevel_handle_v1_set_maximized(proxy); break;
    case Request::Close: zwlr_foreign_toplevel_handle_v1_close(proxy); break;
    }
    return session_.roundtrip();
}

std::optional<TopLevel> ForeignToplevels::find(std::uint64_t id)
{
    std::lock_guard<std::mutex> guard(session_.lock());
    session_.roundtrip();
    forgetClosed();
    for (const auto& handle : handles_)
        if (handle->window.id == id)
            return handle->window;
    return std::nullopt;
}

}  // namespace tavix::platform::wayland
