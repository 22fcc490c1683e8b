#include "studio_runs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <chrono>
#include <functional>

#include "run_controls.h"

namespace tavix::soak {

namespace {

constexpr int kDeadlineMs = 10000;

const QString kBusyScript =
    QStringLiteral("log.info('busy');\nvar n = 0;\nwhile (true) { n++; }\n");
const QString kPausedScript = QStringLiteral("var a = 1;\nvar b = 2;\nlog.info('not reached');\n");
constexpr int kBreakpointLine = 2;

bool waitFor(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

}  // namespace

struct StudioRuns::Private {
    vantor::RunControls controls;
    vantor::ScriptSource source;
    bool busy = false;
    bool paused = false;
    bool ended = false;
};

StudioRuns::StudioRuns() : d(new Private)
{
    d->controls.setSource([this] { return d->source; });
    QObject::connect(&d->controls, &vantor::RunControls::showLogInfo, [this](const QString& text) {
        if (text == QLatin1String("busy"))
            d->busy = true;
    });
    QObject::connect(&d->controls, &vantor::RunControls::debugRunNum,
                     [this](int line, const QString&) {
                         if (line == kBreakpointLine)
                             d->paused = true;
                     });
    QObject::connect(&d->controls, &vantor::RunControls::endThread, [this] { d->ended = true; });
}

StudioRuns::~StudioRuns()
{
    delete d;
}

RunOutcome StudioRuns::run(bool busy)
{
    d->busy = d->paused = d->ended = false;
    d->source = busy ? vantor::ScriptSource{kBusyScript, {}}
                     : vantor::ScriptSource{kPausedScript, {kBreakpointLine}};
    const auto start = std::chrono::steady_clock::now();
    if (busy)
        d->controls.run();
    else
        d->controls.debug();
    const bool reached = waitFor([&] { return busy ? d->busy : d->paused; });
    d->controls.stop();
    RunOutcome outcome;
    outcome.ended = waitFor([&] { return d->ended && !d->controls.isActive(); }) && reached;
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return outcome;
}

}  // namespace tavix::soak
