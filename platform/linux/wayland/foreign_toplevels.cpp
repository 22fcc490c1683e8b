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
    const auto* entries = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
        handle->window.active |= entries[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
        handle->window.minimized |= entries[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED;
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
    std::lock_guard<std::mutex> guard(session_.lock());
    session_.roundtrip();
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

}  // namespace tavix::platform::wayland
