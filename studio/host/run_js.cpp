#include "run_js.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJSEngine>
#include <initializer_list>
#include <memory>

#include "bindings/held_input.h"
#include "engine_calls.h"
#include "host_state.h"
#include "pending_jobs.h"
#include "script_debugger.h"
#include "run_stop.h"
#include "script_file_name.h"
#include "tavix.h"
#include "tavix_mgr.h"
#include "trace_log.h"
#include "trace_output.h"
#include "trace_texts.h"

namespace vantor {

namespace {

const QString kFileName = QLatin1String(kScriptFileName);

// In the studio's own words: its buttons are 开始执行 (Run) and 启动调试 (Debug).
const char kCannotPause[] =
    "本次运行由“开始执行”启动，不能暂停：断点和单步只在“启动调试”的运行中生效。";

// The debugger operations a start is made of.
using Operation = void (*)(ScriptDebugger&);
void runMode(ScriptDebugger& debugger)
{
    debugger.setMode(ScriptDebugger::Run);
}
void stepIntoMode(ScriptDebugger& debugger)
{
    debugger.setMode(ScriptDebugger::StepInto);
}
void doResume(ScriptDebugger& debugger)
{
    debugger.resume();
}
void doStepOver(ScriptDebugger& debugger)
{
    debugger.stepOver();
}
void doStepOut(ScriptDebugger& debugger)
{
    debugger.stepOut();
}

void applyAll(ScriptDebugger& debugger, std::initializer_list<Operation> operations)
{
    for (Operation operation : operations)
        operation(debugger);
}

// Every debug start is a first choice (step over, else step-into mode), a
// second one (step out, else step-into mode) and, for the debug control, a
// continue. A later choice overrides an earlier one: the step-over start ends
// in step-into mode with the pause gate held, so it pauses at the first
// statement. Each mode change writes its trace line, hence the whole chain.
void startDebugger(ScriptDebugger& debugger, StartMode mode)
{
    switch (mode) {
    case StartMode::Run: return applyAll(debugger, {runMode});
    case StartMode::Debug: return applyAll(debugger, {stepIntoMode, stepIntoMode, doResume});
    case StartMode::StepInto: return applyAll(debugger, {stepIntoMode, stepIntoMode});
    case StartMode::StepOver: return applyAll(debugger, {doStepOver, stepIntoMode});
    case StartMode::StepOut: return applyAll(debugger, {stepIntoMode, doStepOut});
    }
}

}  // namespace

RunJs::RunJs(QObject* parent) : QObject(parent)
{
    // Direct: the manager emits on the studio's thread while this object's
    // own thread is busy evaluating, and log lines must show as they come.
    connect(TavixMgr::instance(), &TavixMgr::showDebugInfo, this, &RunJs::showInfo,
            Qt::DirectConnection);
}

RunJs::~RunJs()
{
    delete debugger_;
}

void RunJs::setScript(const QString& text)
{
    script_ = text;
}

void RunJs::setStartMode(StartMode mode)
{
    startMode_ = mode;
}

void RunJs::setDebugMode(bool on)
{
    setStartMode(on ? StartMode::Debug : StartMode::Run);
}

void RunJs::prepareStepInto()
{
    setStartMode(StartMode::StepInto);
}

void RunJs::prepareStepOver()
{
    setStartMode(StartMode::StepOver);
}

void RunJs::prepareStepOut()
{
    setStartMode(StartMode::StepOut);
}

ScriptDebugger::Hooks RunJs::hooksFor(StartMode mode)
{
    return mode != StartMode::Run || trace::statementsOn() ? ScriptDebugger::WithLineHooks
                                                           : ScriptDebugger::WithoutLineHooks;
}

void RunJs::tellCannotPause()
{
    if (toldCannotPause_)
        return;
    toldCannotPause_ = true;
    emit showLogInfo(QString::fromUtf8(kCannotPause));
}

void RunJs::setDebugArr(QVector<int> arr)
{
    std::lock_guard<std::mutex> lock(controlMutex_);
    breakpointLines_ = arr;
    if (running_.load() && debugger_ && !debugger_->canPause() && !arr.isEmpty())
        tellCannotPause();
    if (running_.load() && debugger_) {
        debugger_->removeBreakpoints(kFileName);
        for (int line : arr)
            debugger_->setBreakpoint(kFileName, line);
    }
}

void RunJs::control(Control apply, bool pauses)
{
    std::lock_guard<std::mutex> lock(controlMutex_);
    if (finished_ || stopRequested_)
        return;
    if (!debugger_) {
        pendingControls_.push_back(std::move(apply));
        return;
    }
    if (pauses && !debugger_->canPause())
        tellCannotPause();
    apply(*debugger_);
}

void RunJs::resume()
{
    control([](ScriptDebugger& debugger) { debugger.resume(); }, false);
}

void RunJs::nextStepInto()
{
    trace::errorOutput(trace::kNextStepInto);
    control([](ScriptDebugger& debugger) { debugger.stepInto(); }, true);
}

void RunJs::nextStepOver()
{
    trace::errorOutput(trace::kNextStepOver);
    control([](ScriptDebugger& debugger) { debugger.stepOver(); }, true);
}

void RunJs::nextStepOut()
{
    trace::errorOutput(trace::kNextStepOut);
    control([](ScriptDebugger& debugger) { debugger.stepOut(); }, true);
}

void RunJs::stop()
{
    {
        std::lock_guard<std::mutex> lock(controlMutex_);
        if (finished_ || stopRequested_)
            return;
        stopRequested_ = true;
        running_.store(false);
        // Engine waits (imagev.waitFor, ...) end at once instead of at their deadline.
        TX_wait_interrupt(true);
        TX_keys_interrupt(true);  // and cs.typeText between two characters
        pendingControls_.clear();
    }
    emit debugRunNum(-1, QString());
    {
        std::lock_guard<std::mutex> lock(controlMutex_);
        // Without a debugger yet, runJs() sees the request and never evaluates.
        // The debugger interrupts the engine, also in a loop that calls nothing.
        if (debugger_)
            debugger_->abort();
    }
    // A program the run thread waits for would hold the stop off until it
    // ends; killed after the interrupt, so that no statement runs after it.
    stopRunWork();
}

void RunJs::prepareDebugger(ScriptDebugger& debugger)
{
    startDebugger(debugger, startMode_);
    if (startMode_ == StartMode::Run)
        return;
    for (int line : breakpointLines_)
        debugger.setBreakpoint(kFileName, line);
}

void RunJs::runJs()
{
    {
        std::lock_guard<std::mutex> lock(controlMutex_);
        if (started_)
            return;  // a run object serves one run
        started_ = true;
    }
    // An engine of the run's own, made on its thread: every run starts with
    // the kit's globals only and an empty module cache.
    std::unique_ptr<QJSEngine> engine = TavixMgr::instance()->newEngine();
    bool stopped = false;
    {
        std::lock_guard<std::mutex> lock(controlMutex_);
        stopped = stopRequested_;
        if (!stopped) {
            TX_wait_interrupt(false);  // a stop of an earlier run no longer counts
            TX_keys_interrupt(false);
            running_.store(true);
            debugger_ = new ScriptDebugger(engine.get(), this, hooksFor(startMode_));
            prepareDebugger(*debugger_);
            for (Control& apply : pendingControls_)
                apply(*debugger_);
            pendingControls_.clear();
        }
    }
    if (!stopped) {
        const ScriptOutcome outcome = evaluateScript(*engine, script_, kFileName, 1);
        if (outcome.threw)
            debugger_->reportUncaught(outcome, kFileName);
        // Promise reactions the script started run before its end.
        else
            runPendingJobs(*engine);
    }
    {
        // A stop has ended what the run's programs left running; otherwise it stays.
        std::lock_guard<std::mutex> lock(controlMutex_);
        if (!stopRequested_)
            releaseRunWork();
    }
    // A stop, an exception or a script that forgot its up calls must not
    // leave a button or key down on the desktop after the run.
    const QString released = HeldInput::instance().releaseAll();
    if (!released.isEmpty())
        emit showLogInfo(released);

    running_.store(false);
    emit debugRunNum(-1, QString());
    {
        std::lock_guard<std::mutex> lock(controlMutex_);
        if (debugger_) {
            debugger_->finish();
            delete debugger_;
            debugger_ = nullptr;
        }
        finished_ = true;
    }
    setScriptEngine(nullptr);
    engine.reset();
    emit endThread();
    ended_.store(true);
}

void RunJs::showInfo(QString infoStr)
{
    emit showLogInfo(infoStr);
}

void RunJs::showDebugINfo(QJsonArray arr)
{
    emit deBugInfo(arr);
}

void RunJs::reportPosition(int lineNumber, const QString& lineText)
{
    emit debugRunNum(lineNumber, lineText);
}

void RunJs::reportException(int lineNumber, const QString& lineText, const QString& message)
{
    uncaughtExceptionAt(lineNumber, lineText);
    logText(message);
}

void RunJs::pausedAt(int lineNumber, const QString& lineText)
{
    reportPosition(lineNumber, lineText);
}

void RunJs::variablesShown(const QJsonArray& view)
{
    showDebugINfo(view);
}

void RunJs::uncaughtExceptionAt(int lineNumber, const QString& lineText)
{
    emit debugRunNum(lineNumber, lineText);
}

void RunJs::logText(const QString& text)
{
    emit showLogInfo(text);
}

}  // namespace vantor
