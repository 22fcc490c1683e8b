// The reactions of settled promises: the script engine posts them as events
// to the thread it evaluates on, so they run only once that thread serves its
// events. A run serves them before it ends.
#pragma once

class QJSEngine;

namespace vantor {

// Runs the reactions waiting on this thread, and those they queue in turn
// (up to a bound: a chain that never ends stops there). Nothing runs once the
// engine is interrupted.
void runPendingJobs(QJSEngine& engine);

}  // namespace vantor
