// Ctrl-C, SIGTERM and the --timeout limit for vantor-run. A watcher thread waits for the
// platform's stop requests and interrupts the script engine, so the run ends
// the usual way and releases what the script held. A script stuck in a long
// engine call (a sleep, a message box) gets a short grace; after it, or at a
// second signal, the watcher releases the held input itself. Either way the
// process then ends by the same signal, as it would have without a handler.
// A time limit that passes stops the run the same way; the process then ends
// with the time-out's exit code.
#pragma once

#include <atomic>
#include <thread>

#include "tavix/platform/stop_requests.h"

class QJSEngine;

namespace vantor {

class StopSignals {
public:
    // Installs the handlers; `engine` evaluates on the calling thread. A
    // `timeLimitMs` above 0 stops the run that much later.
    explicit StopSignals(QJSEngine* engine, long long timeLimitMs = 0);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // After the run: stops watching and puts the default handlers back; a
    // signal caught by then ends the process with that signal.
    void finish();
    // Whether the time limit stopped the run.
    bool timedOut() const { return timedOut_.load(); }

private:
    void watch();
    [[noreturn]] void giveUp();
    void abortRun();

    QJSEngine* engine_;
    tavix::platform::StopRequests requests_;
    long long timeLimitMs_;
    std::atomic<int> caught_{0};
    std::atomic<bool> timedOut_{false};
    std::thread watcher_;
    bool finished_ = false;
};

}  // namespace vantor
