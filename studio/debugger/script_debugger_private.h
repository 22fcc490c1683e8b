// The engine hook behind ScriptDebugger. The engine calls it on the thread
// that evaluates: at every new line of code compiled while it is attached, at
// every function entry and exit and before every throw. The mode, the step
// depth and the abort request are written by the studio's thread, hence
// atomics; the pause gate is what the two share to hand over control.
#pragma once

#include <QHash>
#include <QSet>
#include <atomic>
#include <memory>
#include <private/qv4debugging_p.h>

#include "breakpoint_list.h"
#include "pause_gate.h"
#include "script_debugger.h"
#include "script_record.h"
#include "trace_output.h"

namespace QV4 {
class ExecutionEngine;
struct CppStackFrame;
struct Function;
}  // namespace QV4

namespace vantor {

class ScriptDebuggerPrivate : public QV4::Debugging::Debugger {
public:
    ScriptDebuggerPrivate(QV4::ExecutionEngine* engine, ScriptDebugger* debugger);
    ~ScriptDebuggerPrivate() override;

    // The debugger serving `engine`, attached or not; null when none does.
    static ScriptDebuggerPrivate* of(QV4::ExecutionEngine* engine);

    bool pauseAtNextOpportunity() const override;
    void maybeBreakAtInstruction() override;
    void enteringFunction() override;
    void leavingFunction(const QV4::ReturnedValue& returned) override;
    void aboutToThrow() override;

    // The text of a script about to be evaluated under `fileName`, for the
    // line texts of its pauses.
    void scriptLoaded(const QString& text, const QString& fileName, int baseLineNumber);
    ScriptRecord* recordOf(const QString& fileName) const;

    void detach() { debugger_ = nullptr; }
    DebuggerListener* listener() const;

    std::atomic<int> mode{ScriptDebugger::Run};
    std::atomic<int> stepDepth{0};
    std::atomic<bool> aborting{false};
    // While set, no line pauses (the debugger's own calls into the script).
    bool quiet = false;
    BreakpointList breakpoints;
    PauseGate gate;
    // Global names the kit set up before the script ran.
    QSet<QString> hostNames;

private:
    void pause();
    // The first line event of a function is its set-up (parameters, nested
    // declarations) at its first line; it is no statement when the body
    // goes on to later lines, nor at the top of a script on a line that
    // declares a function or holds nothing.
    bool isPrologue(QV4::CppStackFrame* frame, int lineNumber, const QString& fileName);
    bool pausesHere(bool breakpointHit) const;
    // The file name of the function's script, remembered for the last one.
    const QString& fileOf(QV4::Function* function);

    trace::BufferedTrace bufferedTrace_;
    QV4::ExecutionEngine* engine_;
    ScriptDebugger* debugger_;
    QHash<QString, std::shared_ptr<ScriptRecord>> scripts_;
    QV4::Function* lastFunction_ = nullptr;
    QV4::CppStackFrame* enteredFrame_ = nullptr;  // entered, no line event yet
    QString lastFile_;
};

}  // namespace vantor
