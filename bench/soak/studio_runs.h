// Runs of the studio's run controls started and stopped: half stopped while
// busy in a loop, half while paused at a breakpoint. Written against
// RunControls' public interface only (controls and signals), whatever script
// engine runs behind it.
#pragma once

#include <QString>

namespace tavix::soak {

struct RunOutcome {
    bool ended = false;  // stopped and its thread released within the deadline
    double seconds = 0;  // from the start control to the end of the run
};

class StudioRuns {
public:
    StudioRuns();
    ~StudioRuns();

    // Starts a run and stops it while busy (busy = true) or while paused.
    RunOutcome run(bool busy);

private:
    struct Private;
    Private* d;
};

}  // namespace tavix::soak
