#include "script_debugger_private.h"

#include <QHash>
#include <exception>
#include <mutex>
#include <private/qv4compileddata_p.h>
#include <private/qv4engine_p.h>
#include <private/qv4function_p.h>
#include <private/qv4stackframe_p.h>

#include "debugger_listener.h"
#include "engine_calls.h"
#include "trace_log.h"
#include "trace_texts.h"
#include "variable_view.h"

namespace vantor {

using trace::errorOutput;
using trace::output;

namespace {

// The debugger serving each engine; one without line hooks is not the
// engine's own, so the engine cannot name it.
std::mutex servedMutex;
QHash<QV4::ExecutionEngine*, ScriptDebuggerPrivate*>& servedEngines()
{
    static QHash<QV4::ExecutionEngine*, ScriptDebuggerPrivate*> engines;
    return engines;
}

}  // namespace

ScriptDebuggerPrivate::ScriptDebuggerPrivate(QV4::ExecutionEngine* engine, ScriptDebugger* debugger)
    : engine_(engine), debugger_(debugger)
{
    std::lock_guard<std::mutex> lock(servedMutex);
    servedEngines().insert(engine, this);
}

ScriptDebuggerPrivate::~ScriptDebuggerPrivate()
{
    std::lock_guard<std::mutex> lock(servedMutex);
    const auto served = servedEngines().find(engine_);
    if (served != servedEngines().end() && served.value() == this)
        servedEngines().erase(served);
}

ScriptDebuggerPrivate* ScriptDebuggerPrivate::of(QV4::ExecutionEngine* engine)
{
    std::lock_guard<std::mutex> lock(servedMutex);
    return servedEngines().value(engine, nullptr);
}

DebuggerListener* ScriptDebuggerPrivate::listener() const
{
    return debugger_ ? debugger_->listener() : nullptr;
}

void ScriptDebuggerPrivate::scriptLoaded(const QString& text, const QString& fileName,
                                         int baseLineNumber)
{
    scripts_.insert(fileName, std::make_shared<ScriptRecord>(text, fileName, baseLineNumber));
}

ScriptRecord* ScriptDebuggerPrivate::recordOf(const QString& fileName) const
{
    return scripts_.value(fileName).get();
}

const QString& ScriptDebuggerPrivate::fileOf(QV4::Function* function)
{
    if (function != lastFunction_) {
        lastFunction_ = function;
        lastFile_ = function ? fileOfSource(function->sourceFile()) : QString();
    }
    return lastFile_;
}

bool ScriptDebuggerPrivate::pauseAtNextOpportunity() const
{
    // Lines cost nothing unless something may pause there or the trace is on.
    if (aborting.load(std::memory_order_relaxed) || quiet)
        return false;
    const int current = mode.load(std::memory_order_relaxed);
    return (current != ScriptDebugger::Run && current != ScriptDebugger::Finished)
        || !breakpoints.isEmpty() || trace::statementsOn();
}

void ScriptDebuggerPrivate::enteringFunction()
{
    enteredFrame_ = engine_->currentStackFrame;
    const int current = mode.load();
    if (current == ScriptDebugger::StepOver || current == ScriptDebugger::StepOut)
        ++stepDepth;
}

void ScriptDebuggerPrivate::leavingFunction(const QV4::ReturnedValue&)
{
    const int current = mode.load();
    if (current == ScriptDebugger::StepOver || current == ScriptDebugger::StepOut)
        --stepDepth;
}

void ScriptDebuggerPrivate::aboutToThrow()
{
    // Uncaught exceptions are reported once the evaluation has given up on
    // them (a handler further out may still take this one).
}

bool ScriptDebuggerPrivate::isPrologue(QV4::CppStackFrame* frame, int lineNumber,
                                       const QString& fileName)
{
    const QV4::CompiledData::Function* compiled = frame->v4Function->compiledFunction;
    const int firstLine = static_cast<int>(compiled->location.line);
    if (lineNumber != firstLine)
        return false;
    bool bodyGoesOn = false;
    const QV4::CompiledData::CodeOffsetToLine* lines = compiled->lineNumberTable();
    for (quint32 i = 0; i < compiled->nLineNumbers && !bodyGoesOn; ++i)
        bodyGoesOn = static_cast<int>(lines[i].line) > firstLine;
    if (!bodyGoesOn)
        return false;
    // A script's top level, or a module's (run as an unnamed function from its first column).
    const QString name = frame->function();
    const bool topLevel = name.startsWith(QLatin1Char('%'))
        || (name.isEmpty() && firstLine == 1 && static_cast<int>(compiled->location.column) <= 2);
    if (!topLevel)
        return true;
    ScriptRecord* record = recordOf(fileName);
    const QString text = record ? record->lineText(lineNumber).trimmed() : QString();
    return text.isEmpty() || text.startsWith(QLatin1String("//"))
        || text.startsWith(QLatin1String("/*")) || text.startsWith(QLatin1String("function"))
        || text.startsWith(QLatin1String("async function"));
}

bool ScriptDebuggerPrivate::pausesHere(bool breakpointHit) const
{
    if (breakpointHit)
        return true;
    switch (mode.load()) {
    case ScriptDebugger::StepInto:
        return true;
    case ScriptDebugger::StepOver:
    case ScriptDebugger::StepOut:
        return stepDepth.load() <= 0;
    default:
        return false;
    }
}

void ScriptDebuggerPrivate::maybeBreakAtInstruction()
{
    if (aborting.load() || quiet)
        return;
    QV4::CppStackFrame* frame = engine_->currentStackFrame;
    if (!frame || !frame->v4Function)
        return;
    // The engine marks a function's return with the line negated: no statement.
    const int lineNumber = frame->lineNumber();
    if (lineNumber <= 0)
        return;
    const QString& fileName = fileOf(frame->v4Function);
    const bool firstOfFrame = frame == enteredFrame_;
    enteredFrame_ = nullptr;
    if (firstOfFrame && isPrologue(frame, lineNumber, fileName))
        return;
    errorOutput(trace::kPositionChange);
    errorOutput(trace::kInfo);

    bool breakpointHit = false;
    if (!breakpoints.isEmpty()) {
        const int id = breakpoints.find(fileName, lineNumber);
        errorOutput(trace::kHasBreakpoints, id);
        if (id >= 0) {
            output(
                QString::fromUtf8(trace::kBreakpointHit).arg(id + 1).arg(fileName).arg(lineNumber));
            breakpointHit = true;
        }
    }
    if (!pausesHere(breakpointHit))
        return;

    errorOutput(trace::kEnterInteractiveMode);
    ScriptRecord* record = recordOf(fileName);
    errorOutput(trace::kAssert);
    const QString lineText = record ? record->lineText(lineNumber) : QString();
    if (DebuggerListener* listener = this->listener())
        listener->pausedAt(lineNumber, lineText);
    output(QString::fromUtf8(trace::kLineAndText).arg(lineNumber).arg(lineText));
    pause();
}

void ScriptDebuggerPrivate::pause()
{
    errorOutput(trace::kInteractive);
    try {
        const VariableView view = variableView(engine_, hostNames);
        if (DebuggerListener* listener = this->listener())
            listener->variablesShown(view.entries);
    } catch (const std::exception&) {
        output(QString::fromUtf8(trace::kVariablesFailed));
    }
    // All of the trace is out before the script waits.
    trace::flush();
    gate.wait();
}

}  // namespace vantor
