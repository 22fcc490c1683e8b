#include "script_debugger.h"

#include <QJSEngine>
#include <QJSValueIterator>
#include <QStringList>
#include <private/qv4engine_p.h>

#include "debugger_listener.h"
#include "script_debugger_private.h"
#include "trace_output.h"
#include "trace_texts.h"

namespace vantor {

namespace {

QSet<QString> globalNames(QJSEngine& engine)
{
    QSet<QString> names;
    QJSValueIterator it(engine.globalObject());
    while (it.hasNext()) {
        it.next();
        names.insert(it.name());
    }
    return names;
}

QString frameText(const ScriptFrame& frame)
{
    QString place = frame.fileName + QLatin1Char(':') + QString::number(frame.line);
    if (frame.column >= 0)
        place += QLatin1Char(':') + QString::number(frame.column);
    const bool named = !frame.function.isEmpty() && !frame.function.startsWith(QLatin1Char('%'));
    return QStringLiteral("    at ")
        + (named ? frame.function + QStringLiteral(" (") + place + QLatin1Char(')') : place);
}

}  // namespace

QString uncaughtReport(const ScriptOutcome& outcome)
{
    // A runaway recursion has thousands of frames: the innermost tell where.
    constexpr int kMaxFrames = 12;
    QStringList lines{QString::fromUtf8(trace::kUncaughtException).arg(outcome.value.toString())};
    int shown = 0;
    for (const ScriptFrame& frame : outcome.stack) {
        // The kit's own glue (compiled from its resources) is no place of the script's.
        if (frame.line <= 0 || frame.fileName.startsWith(QLatin1String(":/")))
            continue;
        if (++shown > kMaxFrames) {
            lines << QStringLiteral("    … %1 more").arg(outcome.stack.size() - kMaxFrames);
            break;
        }
        lines << frameText(frame);
    }
    return lines.join(QLatin1Char('\n'));
}

ScriptDebugger::ScriptDebugger(QJSEngine* engine, DebuggerListener* listener, Hooks hooks)
    : d_(new ScriptDebuggerPrivate(engine->handle(), this)),
      engine_(engine),
      listener_(listener),
      hooks_(hooks)
{
    d_->hostNames = globalNames(*engine);
    if (hooks == WithLineHooks)
        engine->handle()->setDebugger(d_.data());
}

ScriptDebugger::~ScriptDebugger()
{
    if (!d_)
        return;
    if (hooks_ == WithoutLineHooks) {
        delete d_.data();
        return;
    }
    d_->aborting.store(true);
    d_->detach();
    d_->gate.abandon();
}

void ScriptDebugger::setMode(Mode mode)
{
    d_->mode.store(mode);
    trace::errorOutput(trace::kMode);
}

ScriptDebugger::Mode ScriptDebugger::mode() const
{
    return static_cast<Mode>(d_->mode.load());
}

void ScriptDebugger::resume()
{
    setMode(Run);
    d_->gate.release();
}

void ScriptDebugger::stepInto()
{
    setMode(StepInto);
    d_->gate.release();
}

void ScriptDebugger::stepOver()
{
    setMode(StepOver);
    d_->stepDepth.store(0);
    d_->gate.release();
}

void ScriptDebugger::stepOut()
{
    setMode(StepOut);
    d_->stepDepth.store(1);
    d_->gate.release();
}

void ScriptDebugger::finish()
{
    setMode(Finished);
    trace::flush();
    d_->gate.open();
}

void ScriptDebugger::abort()
{
    d_->aborting.store(true);
    setMode(Finished);
    engine_->setInterrupted(true);
    d_->gate.abandon();
}

bool ScriptDebugger::isAborting() const
{
    return d_->aborting.load();
}

int ScriptDebugger::setBreakpoint(const QString& fileName, int lineNumber)
{
    return d_->breakpoints.add(fileName, lineNumber);
}

void ScriptDebugger::removeBreakpoints(const QString& fileName)
{
    d_->breakpoints.removeAll(fileName);
}

void ScriptDebugger::reportUncaught(const ScriptOutcome& outcome, const QString& mainFile)
{
    if (outcome.interrupted || d_->aborting.load())
        return;
    // Turning the value into text may call the script's own toString: no pauses there.
    d_->quiet = true;
    const QString report = uncaughtReport(outcome);
    d_->quiet = false;
    int lineNumber = -1;
    for (const ScriptFrame& frame : outcome.stack) {
        if (frame.fileName == mainFile) {
            lineNumber = frame.line;
            break;
        }
    }
    ScriptRecord* record = d_->recordOf(mainFile);
    const QString lineText =
        record ? record->lineText(lineNumber) : QString::fromUtf8(trace::kNoSourceText);
    trace::errorLine(report.section(QLatin1Char('\n'), 0, 0));
    trace::output(QString::fromUtf8(trace::kLineAndText).arg(lineNumber).arg(lineText));
    if (listener_) {
        listener_->uncaughtExceptionAt(lineNumber, lineText);
        listener_->logText(report);
    }
    trace::flush();
}

}  // namespace vantor
