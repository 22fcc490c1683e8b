// The window list of wlroots compositors through zwlr_foreign_toplevel_manager_v1:
// handles announced by the compositor, kept up to date by its events.
#pragma once

#include <memory>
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
    bool activate(const std::string& titlePart);

    struct Handle {
        zwlr_foreign_toplevel_handle_v1* proxy = nullptr;
        TopLevel window;
        bool closed = false;
    };
    void add(zwlr_foreign_toplevel_handle_v1* proxy);

private:
    void forgetClosed();

    Session& session_;
    std::vector<std::unique_ptr<Handle>> handles_;
};

}  // namespace tavix::platform::wayland
