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
    // Whether the engine calls the debugger at every line. Code the engine
    // compiles with line hooks runs in its interpreter only, and a plain
    // loop takes two to seven times as long; code compiled without them can
    // never pause (breakpoints and steps do nothing), but is stopped all the same.
    enum Hooks { WithoutLineHooks, WithLineHooks };

    // Serves `engine`, which must not have evaluated any script code of the
    // run yet and must not have had a debugger before. With line hooks, a
    // new hook is attached to it (the engine owns it). The names on the
    // global object now are the kit's own: the variable view leaves them
    // out. `listener` (not owned, may be null) receives positions, variable
    // views and uncaught exceptions. While the debugger lives its error
    // trace is buffered.
    ScriptDebugger(QJSEngine* engine, DebuggerListener* listener, Hooks hooks = WithLineHooks);
    // Leaves the hook inert on the engine.
    ~ScriptDebugger();
    // Whether breakpoints and steps can pause the script (it has line hooks).
    bool canPause() const { return hooks_ == WithLineHooks; }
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
    Hooks hooks_;
};

// The log text of an uncaught exception: "uncaught exception: " and its text,
// then one line per frame of its call stack ("    at f (file:line)").
QString uncaughtReport(const ScriptOutcome& outcome);

}  // namespace vantor
