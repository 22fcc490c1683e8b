// The counting loop of a run, as loop iterations per second of process time:
// on a bare QJSEngine (no debugger); in a studio engine with the debugger as
// the studio's Run mode makes it (no line hooks); with the line hooks of a
// Debug run, between its pauses (no breakpoints); and with the hooks and the
// debugger's trace on;
// next to the same loop on a bare Qt Script engine without and with an agent
// (the old script engine, measured in the same run: "of_qtscript" and
// "of_qtscript_agent" are the shares of those rates). Then the time from a
// stop request to the end of a run caught in a busy loop.
//
// The trace goes to /dev/null here, or to the file named by
// VANTOR_BENCH_TRACE_FILE.
#include <QJSEngine>
#include <QLoggingCategory>
#include <QThread>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "engine_calls.h"
#include "qtscript_reference.h"
#include "run_js.h"
#include "script_debugger.h"
#include "script_file_name.h"
#include "tavix.h"
#include "tavix_mgr.h"

namespace vantor {
namespace {

constexpr int kLoopCount = 20000;

// Evaluated as text each time, as a run does.
const QString& countingLoop()
{
    static const QString text =
        QStringLiteral("var n = 0;\nfor (var i = 0; i < %1; ++i) {\n  n += i;\n}\n").arg(kLoopCount);
    return text;
}

// Iterations per second of the Qt Script reference: without, with agent.
double qtScriptRate[2] = {0, 0};

void BM_QtScriptCountingLoop(benchmark::State& state)
{
    const bool agent = state.range(0) != 0;
    double rate = 0;
    for (auto _ : state)
        rate = bench::qtScriptLoopRate(countingLoop(), kLoopCount, 10, agent);
    qtScriptRate[agent] = rate;
    state.counters["iterations_per_s"] = rate;
}
BENCHMARK(BM_QtScriptCountingLoop)
    ->ArgName("agent")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Runs the loop and sets the rate counters; returns iterations per second.
double runCountingLoop(benchmark::State& state, QJSEngine& engine)
{
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        if (evaluateScript(engine, countingLoop(), QLatin1String(kScriptFileName)).threw)
            state.SkipWithError("the loop threw");
    }
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    const double rate = seconds > 0 ? double(state.iterations()) * kLoopCount / seconds : 0;
    state.SetItemsProcessed(state.iterations() * kLoopCount);
    state.SetLabel("items = loop iterations");
    state.counters["iterations_per_s"] = rate;
    if (qtScriptRate[0] > 0)
        state.counters["of_qtscript"] = rate / qtScriptRate[0];
    if (qtScriptRate[1] > 0)
        state.counters["of_qtscript_agent"] = rate / qtScriptRate[1];
    return rate;
}

void BM_CountingLoopWithoutDebugger(benchmark::State& state)
{
    QJSEngine engine;
    runCountingLoop(state, engine);
}
BENCHMARK(BM_CountingLoopWithoutDebugger)->Unit(benchmark::kMillisecond);

// The studio's Run mode: a run's own engine with its debugger, as a run
// started with the run control gets it.
void BM_CountingLoopStudioRunMode(benchmark::State& state)
{
    std::unique_ptr<QJSEngine> engine = TavixMgr::instance()->newEngine();
    ScriptDebugger debugger(engine.get(), nullptr, RunJs::hooksFor(StartMode::Run));
    debugger.setMode(ScriptDebugger::Run);
    runCountingLoop(state, *engine);
}
BENCHMARK(BM_CountingLoopStudioRunMode)->Unit(benchmark::kMillisecond);

// A Debug run between its pauses: the line hooks attached, no breakpoints.
void BM_CountingLoopWithDebugger(benchmark::State& state)
{
    std::unique_ptr<QJSEngine> engine = TavixMgr::instance()->newEngine();
    ScriptDebugger debugger(engine.get(), nullptr, RunJs::hooksFor(StartMode::Debug));
    debugger.setMode(ScriptDebugger::Run);
    runCountingLoop(state, *engine);
}
BENCHMARK(BM_CountingLoopWithDebugger)->Unit(benchmark::kMillisecond);

// The same with the per-statement trace turned on (QT_LOGGING_RULES).
void BM_CountingLoopWithDebuggerTrace(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("tavix.trace.debug=true"));
    std::unique_ptr<QJSEngine> engine = TavixMgr::instance()->newEngine();
    ScriptDebugger debugger(engine.get(), nullptr, RunJs::hooksFor(StartMode::Run));
    debugger.setMode(ScriptDebugger::Run);
    runCountingLoop(state, *engine);
    QLoggingCategory::setFilterRules(QString());
}
BENCHMARK(BM_CountingLoopWithDebuggerTrace)->Unit(benchmark::kMillisecond);

// One run object on its own thread, spinning until stopped: a loop with a
// statement and one without any; the engine is interrupted either way.
const char* const kSpinLoops[] = {
    "var spin = 0;\nwhile (true) { spin++; }\n",
    "while (true) {}\n",
};

void BM_StopToEndThread(benchmark::State& state)
{
    for (auto _ : state) {
        std::atomic<bool> ended{false};
        std::chrono::steady_clock::time_point endedAt;
        QThread thread;
        auto* run = new RunJs;
        run->setScript(QString::fromLatin1(kSpinLoops[state.range(0)]));
        run->setDebugMode(false);
        QObject::connect(run, &RunJs::endThread, run, [&] {
            endedAt = std::chrono::steady_clock::now();
            ended = true;
        }, Qt::DirectConnection);
        run->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, run, &RunJs::runJs);
        thread.start();
        while (!run->isRunning())
            QThread::yieldCurrentThread();
        QThread::msleep(5);  // well inside the loop
        const auto stopAt = std::chrono::steady_clock::now();
        run->stop();
        while (!ended.load())
            QThread::yieldCurrentThread();
        state.SetIterationTime(std::chrono::duration<double>(endedAt - stopAt).count());
        thread.quit();
        thread.wait();
        delete run;
    }
}
BENCHMARK(BM_StopToEndThread)
    ->ArgName("emptyLoop")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantor

int main(int argc, char** argv)
{
    TX_api_initialize();
    vantor::TavixMgr::instance();
    benchmark::Initialize(&argc, argv);
    const QByteArray traceFile = qgetenv("VANTOR_BENCH_TRACE_FILE");
    const int quiet = traceFile.isEmpty()
        ? ::open("/dev/null", O_WRONLY)
        : ::open(traceFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int savedError = ::dup(STDERR_FILENO);
    std::fflush(stderr);
    ::dup2(quiet, STDERR_FILENO);
    benchmark::RunSpecifiedBenchmarks();
    std::fflush(stderr);
    ::dup2(savedError, STDERR_FILENO);
    benchmark::Shutdown();
    vantor::TavixMgr::release();
    return 0;
}
