#include "stop_signals.h"

#include <QJSEngine>
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "bindings/held_input.h"
#include "run_stop.h"
#include "runner_options.h"
#include "tavix.h"

namespace vantor {

namespace {

// How long an abort may take to unwind the script before the watcher
// releases the held input itself.
constexpr std::chrono::milliseconds kUnwindGrace{1000};

}  // namespace

StopSignals::StopSignals(QJSEngine* engine, long long timeLimitMs)
    : engine_(engine), timeLimitMs_(timeLimitMs)
{
    watcher_ = std::thread([this] { watch(); });
}

StopSignals::~StopSignals()
{
    finish();
}

void StopSignals::finish()
{
    if (finished_)
        return;
    finished_ = true;
    requests_.close();
    watcher_.join();
    if (const int signal = caught_.load())
        tavix::platform::StopRequests::endBy(signal);
}

void StopSignals::watch()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point runEnd = timeLimitMs_ > 0
        ? Clock::now() + std::chrono::milliseconds(timeLimitMs_)
        : Clock::time_point::max();
    Clock::time_point graceEnd;
    for (;;) {
        const bool stopping = caught_.load() || timedOut_.load();
        const Clock::time_point wake = stopping ? graceEnd : runEnd;
        int timeout = -1;
        if (wake != Clock::time_point::max()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now());
            timeout = static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30));
        }
        const int request = requests_.next(timeout);
        if (request < 0)
            return;
        if (request == 0 && !stopping) {
            if (Clock::now() < runEnd)
                continue;           // woken early by the clamp of a long limit
            timedOut_.store(true);  // the run's time is up
        } else if (request == 0 || caught_.load()) {
            giveUp();  // the grace is over, or a second request: the user does not want to wait
        } else {
            caught_.store(request);
        }
        graceEnd = Clock::now() + kUnwindGrace;
        abortRun();
    }
}

void StopSignals::abortRun()
{
    TX_wait_interrupt(true);  // a script in imagev.waitFor comes back to be interrupted
    TX_keys_interrupt(true);  // and one in cs.typeText
    // Safe from this thread: the engine looks at the flag as it runs, also
    // in a loop that calls nothing.
    engine_->setInterrupted(true);
    // A program the script waits for would hold the stop off until it ends;
    // killed after the interrupt, so that no statement runs after it.
    stopRunWork();
}

void StopSignals::giveUp()
{
    const int signal = caught_.load();
    if (signal == 0) {  // the time limit, and a script that does not unwind
        HeldInput::instance().releaseAll([] { std::_Exit(kExitTimedOut); });
        std::_Exit(kExitTimedOut);
    }
    HeldInput::instance().releaseAll([signal] { tavix::platform::StopRequests::endBy(signal); });
    tavix::platform::StopRequests::endBy(signal);  // not reached
}

}  // namespace vantor
