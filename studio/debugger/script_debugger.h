// The debugger a run attaches to its script engine before evaluating:
// breakpoints, stepping and the pause of the run thread, steered from the
// studio's thread. It reports to a DebuggerListener (the run).
#pragma once

#include <QPointer>
#include <QString>

#include "engine_calls.h"

class QJSEngine;

namespace vantor {

class DebuggerListener;
class ScriptDebuggerPrivate;

class ScriptDebugger {
public:
    enum Mode { Run = 0, StepInto = 1, StepOver = 2, StepOut = 3, Finished = 4 };

    // Attaches a new hook to `engine`, which must not have evaluated any
    // script code of the run yet (code compiled before has no line hooks) and
    // must not have had a debugger before; the engine owns the hook. The
    // names on the global object now are the kit's own: the variable view
    // leaves them out. `listener` (not owned, may be null) receives
    // positions, variable views and uncaught exceptions. While the debugger
    // lives its error trace is buffered.
    ScriptDebugger(QJSEngine* engine, DebuggerListener* listener);
    // Leaves the hook inert on the engine.
    ~ScriptDebugger();
    ScriptDebugger(const ScriptDebugger&) = delete;
    ScriptDebugger& operator=(const ScriptDebugger&) = delete;

    void setMode(Mode mode);
    Mode mode() const;

    // Continue to the next breakpoint.
    void resume();
    void stepInto();
    // Pause at the next statement of the same function (calls run through).
    void stepOver();
    // Pause at the first statement after the current function returns.
    void stepOut();
    // No more stepping; a paused script continues. The trace is written out.
    void finish();
    // Stop: finish, interrupt the engine (also a loop that calls nothing, and
    // a paused script, which never pauses again). Safe from any thread.
    void abort();
    bool isAborting() const;

    int setBreakpoint(const QString& fileName, int lineNumber);
    void removeBreakpoints(const QString& fileName);

    // Reports what an evaluation under `mainFile` threw and nobody caught:
    // the trace, the listener's line (the innermost line of `mainFile`) and
    // its log text (the message, the place and the call stack).
    void reportUncaught(const ScriptOutcome& outcome, const QString& mainFile);

    DebuggerListener* listener() const { return listener_; }

private:
    QPointer<ScriptDebuggerPrivate> d_;
    QJSEngine* engine_;
    DebuggerListener* listener_;
};

// The log text of an uncaught exception: "uncaught exception: " and its text,
// then one line per frame of its call stack ("    at f (file:line)").
QString uncaughtReport(const ScriptOutcome& outcome);

}  // namespace vantor
