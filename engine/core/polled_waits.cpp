#include "polled_waits.h"

#include <algorithm>

namespace tavix::core {

PolledWaits::Outcome PolledWaits::wait(int timeoutMs, std::chrono::milliseconds poll,
                                       const std::function<bool()>& attempt)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::unique_lock<std::mutex> lock(mutex_);
    const unsigned generation = generation_;
    const auto stopped = [&] { return generation_ != generation; };
    ++waiting_;
    Outcome outcome = Outcome::TimedOut;
    for (;;) {
        lock.unlock();
        const bool done = attempt();
        lock.lock();
        if (done) {
            outcome = Outcome::Done;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        wake_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + poll),
                         stopped);
        if (stopped()) {
            outcome = Outcome::Stopped;
            break;
        }
    }
    --waiting_;
    return outcome;
}

int PolledWaits::stopAll()
{
    std::lock_guard<std::mutex> lock(mutex_);
    const int stopped = waiting_;
    ++generation_;
    wake_.notify_all();
    return stopped;
}

}  // namespace tavix::core
