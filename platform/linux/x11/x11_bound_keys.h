// Spare keys bound to keysyms for typing stay bound a while after the last
// strike. A client reads the keyboard map anew when it handles the notice of
// a change, so a client still busy when the keys arrive translates them with
// whatever the map holds by then: given back at once, the characters would be
// lost in every client slower than the typist (a GTK program on a loaded
// machine took seconds). They are given back when no typing has happened for
// kLingerTime, before a typing that needs their room, and at exit; never
// over a key the user's layout has meanwhile changed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "x11_connection.h"

namespace tavix::platform::x11 {

constexpr auto kLingerTime = std::chrono::seconds(3);

struct BoundKey {
    unsigned int keycode = 0;
    unsigned long keysym = 0;        // what typing bound it to
    std::vector<unsigned long> own;  // its keysyms before, one per column of the map
};

class BoundKeys {
public:
    // The process's, for its one connection; never destroyed.
    static BoundKeys& of(Connection& connection);

    // All three under the connection's lock.
    bool holding();
    // Gives back what is still held.
    void giveBackNow();
    // Holds `keys` (added to what is held) until typing has rested a while.
    void hold(std::vector<BoundKey> keys);

private:
    explicit BoundKeys(Connection& connection) : connection_(connection) {}
    void giveBackLocked();
    void run();
    static void giveBackAtExit();

    Connection& connection_;
    std::mutex mutex_;  // taken after the connection's lock, never before
    std::condition_variable wake_;
    std::vector<BoundKey> held_;
    std::chrono::steady_clock::time_point due_;
    bool started_ = false;
};

}  // namespace tavix::platform::x11
