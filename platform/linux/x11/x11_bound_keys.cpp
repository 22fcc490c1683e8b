#include "x11_bound_keys.h"

#include <cstdlib>
#include <thread>

#include <X11/Xlib.h>

namespace tavix::platform::x11 {

namespace {

BoundKeys* instance = nullptr;

// Whether `keycode` still holds `keysym` first: the user's layout may have
// changed since (setxkbmap), and then the key is no longer ours to give back.
bool stillBound(Display* display, const BoundKey& key, int* columns)
{
    KeySym* now = XGetKeyboardMapping(display, KeyCode(key.keycode), 1, columns);
    const bool ours = now && *columns >= 1 && now[0] == key.keysym;
    if (now)
        XFree(now);
    return ours;
}

}  // namespace

BoundKeys& BoundKeys::of(Connection& connection)
{
    // One connection per process.
    static BoundKeys* const keys = [&] {
        instance = new BoundKeys(connection);
        return instance;
    }();
    return *keys;
}

bool BoundKeys::holding()
{
    std::lock_guard<std::mutex> guard(mutex_);
    return !held_.empty();
}

void BoundKeys::giveBackNow()
{
    std::lock_guard<std::mutex> guard(mutex_);
    giveBackLocked();
}

void BoundKeys::giveBackLocked()
{
    if (held_.empty())
        return;
    Display* display = connection_.display();
    for (BoundKey& key : held_) {
        int columns = 0;
        if (!stillBound(display, key, &columns) || columns != int(key.own.size()))
            continue;
        std::vector<KeySym> own(key.own.begin(), key.own.end());
        XChangeKeyboardMapping(display, int(key.keycode), columns, own.data(), 1);
    }
    XSync(display, False);
    held_.clear();
}

void BoundKeys::hold(std::vector<BoundKey> keys)
{
    {
        std::lock_guard<std::mutex> guard(mutex_);
        for (BoundKey& key : keys)
            held_.push_back(std::move(key));
        due_ = std::chrono::steady_clock::now() + kLingerTime;
        if (!started_) {
            started_ = true;
            std::atexit(&BoundKeys::giveBackAtExit);
            std::thread([this] { run(); }).detach();
        }
    }
    wake_.notify_all();
}

void BoundKeys::run()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return !held_.empty(); });
            // The due time moves on while typing goes on.
            while (!held_.empty() && std::chrono::steady_clock::now() < due_)
                wake_.wait_until(lock, due_);
        }
        std::lock_guard<std::mutex> connectionGuard(connection_.lock());
        std::lock_guard<std::mutex> guard(mutex_);
        if (std::chrono::steady_clock::now() >= due_)
            giveBackLocked();
    }
}

void BoundKeys::giveBackAtExit()
{
    // A typing thread still at work holds the connection: its keys are then
    // left bound rather than the exit blocked.
    std::unique_lock<std::mutex> connectionGuard(instance->connection_.lock(), std::try_to_lock);
    if (!connectionGuard.owns_lock())
        return;
    std::lock_guard<std::mutex> guard(instance->mutex_);
    instance->giveBackLocked();
}

}  // namespace tavix::platform::x11
