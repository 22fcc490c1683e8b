#include "sway_stop_key.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <thread>

#include <xkbcommon/xkbcommon.h>

#include "sway_ipc.h"
#include "x11/x11_keymap.h"

namespace tavix::platform::wayland {

namespace {

// The no-op command that marks our binding in sway's binding events.
constexpr char kMarker[] = "nop tavix-stop";

struct ModifierName {
    unsigned flag;
    const char* name;
};
constexpr ModifierName kModifierNames[] = {
    {modifier::kControl, "Ctrl"},
    {modifier::kAlt, "Alt"},
    {modifier::kShift, "Shift"},
    {modifier::kMeta, "Mod4"},
};

bool succeeded(const std::string& reply)
{
    return reply.find("\"success\": true") != std::string::npos
        || reply.find("\"success\":true") != std::string::npos;
}

// The "error" text of a failed command's reply, for the log.
std::string errorOf(const std::string& reply)
{
    const std::string key = "\"error\": \"";
    const std::size_t start = reply.find(key);
    if (start == std::string::npos)
        return reply;
    const std::size_t end = reply.find('"', start + key.size());
    return reply.substr(start + key.size(), end - start - key.size());
}

class SwayKeyGrab : public GlobalKeyGrab {
public:
    SwayKeyGrab(std::string combination, std::function<void()> onPress)
        : combination_(std::move(combination)), onPress_(std::move(onPress))
    {
    }

    ~SwayKeyGrab() override
    {
        if (thread_.joinable()) {
            const std::uint64_t one = 1;
            (void)!write(wake_, &one, sizeof one);
            thread_.join();
        }
        if (wake_ >= 0)
            close(wake_);
        if (bound_) {
            std::string reply;
            commands_.request(sway::kRunCommand, "unbindsym --no-repeat " + combination_, &reply);
        }
    }

    bool start(std::string* error)
    {
        if (!commands_.connected() || !events_.connected()) {
            *error = "sway's IPC is not reachable: " + commands_.error();
            return false;
        }
        std::string reply;
        if (!events_.request(sway::kSubscribe, "[\"binding\"]", &reply)) {
            *error = events_.error();
            return false;
        }
        if (!succeeded(reply)) {
            *error = "sway refused the subscription to binding events: " + errorOf(reply);
            return false;
        }
        const std::string command = "bindsym --no-repeat " + combination_ + " " + kMarker;
        if (!commands_.request(sway::kRunCommand, command, &reply)) {
            *error = commands_.error();
            return false;
        }
        if (!succeeded(reply)) {
            *error = "sway refused the binding " + combination_ + ": " + errorOf(reply);
            return false;
        }
        bound_ = true;
        wake_ = eventfd(0, EFD_CLOEXEC);
        if (wake_ < 0) {
            *error = "eventfd failed";
            return false;
        }
        thread_ = std::thread([this] { run(); });
        return true;
    }

private:
    void run()
    {
        pollfd watched[2] = {{events_.fd(), POLLIN, 0}, {wake_, POLLIN, 0}};
        for (;;) {
            if (poll(watched, 2, -1) < 0)
                continue;
            if (watched[1].revents)
                return;
            std::uint32_t type = 0;
            std::string payload;
            if (!events_.read(&type, &payload))
                return;  // sway went away; nothing more will come
            if (type == sway::kBindingEvent && payload.find(kMarker) != std::string::npos)
                onPress_();
        }
    }

    std::string combination_;
    std::function<void()> onPress_;
    SwayIpc commands_;
    SwayIpc events_;
    bool bound_ = false;
    int wake_ = -1;
    std::thread thread_;
};

}  // namespace

std::string swayCombination(KeyCombination keys)
{
    const unsigned long keysym = x11::keysymForVirtualKey(keys.virtualKey);
    char name[64] = {};
    if (keysym == 0 || xkb_keysym_get_name(xkb_keysym_t(keysym), name, sizeof name) <= 0)
        return {};
    std::string combination;
    for (const ModifierName& entry : kModifierNames)
        if (keys.modifiers & entry.flag)
            combination += std::string(entry.name) + "+";
    return combination + name;
}

std::unique_ptr<GlobalKeyGrab> createSwayKeyGrab(KeyCombination keys, std::function<void()> onPress,
                                                 std::string* error)
{
    const std::string combination = swayCombination(keys);
    if (combination.empty()) {
        *error = "the key has no key symbol";
        return nullptr;
    }
    auto grab = std::make_unique<SwayKeyGrab>(combination, std::move(onPress));
    if (!grab->start(error))
        return nullptr;
    return grab;
}

}  // namespace tavix::platform::wayland
