// Waits that try again every so often until they succeed or time out, and
// that a stop ends at once, for waits that have no event to wake them (text
// on the screen, a window's title). One object serves one family's waits.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace tavix::core {

class PolledWaits {
public:
    enum class Outcome { Done, TimedOut, Stopped };

    // Calls `attempt` (this object's lock not held) until it answers true,
    // `timeoutMs` have passed, or stopAll() is called; `poll` apart.
    Outcome wait(int timeoutMs, std::chrono::milliseconds poll,
                 const std::function<bool()>& attempt);
    // Ends every wait under way; answers how many there were.
    int stopAll();

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    unsigned generation_ = 0;
    int waiting_ = 0;
};

}  // namespace tavix::core
