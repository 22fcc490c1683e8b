// The window list of wlroots compositors through zwlr_foreign_toplevel_manager_v1:
// handles announced by the compositor, kept up to date by its events, each
// numbered from a counter when it is announced (the protocol names none).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tavix/platform/toplevels.h"
#include "wl_session.h"

struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

namespace tavix::platform::wayland {

class ForeignToplevels {
public:
    // Null when the compositor does not offer the list.
    static ForeignToplevels* instance();
    // Listens to `manager` from now on; the session makes it when it binds the manager.
    ForeignToplevels(Session& session, zwlr_foreign_toplevel_manager_v1* manager);

    std::vector<TopLevel> list();
    // The list after a round trip; nothing (logged) when the compositor does not answer.
    std::optional<std::vector<TopLevel>> current();
    bool activate(const std::string& titlePart);

    enum class Request { Activate, Minimize, Maximize, Close };
    // Sends the request to the window `id` and flushes it; false when the
    // window is gone (not logged) or the compositor does not answer (logged).
    bool send(std::uint64_t id, Request request);
    // The window `id` as the compositor last described it; nothing when it is gone.
    std::optional<TopLevel> find(std::uint64_t id);

    struct Handle {
        zwlr_foreign_toplevel_handle_v1* proxy = nullptr;
        TopLevel window;
        bool closed = false;
    };
    void add(zwlr_foreign_toplevel_handle_v1* proxy);

private:
    void forgetClosed();

    Session& session_;
    std::uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<Handle>> handles_;
};

}  // namespace tavix::platform::wayland
