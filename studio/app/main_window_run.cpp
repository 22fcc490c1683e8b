// The run controls of the main window: run, debug, the three steps and stop,
// each starting a new run or steering the active one. While a script runs
// the window leaves the screen (unless the user keeps it) and the engine's
// searches leave out whatever of the studio is still shown.
#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include "exception_line_marker.h"
#include "main_window.h"
#include "mycode_edit.h"
#include "own_windows_mask.h"
#include "run_js.h"
#include "stop_key.h"

namespace vantor {

namespace {

const QString kHideKey = QStringLiteral("hideWhileRunning");

// How long a hidden window may take to leave the screen, and the time the
// windows it uncovered get to draw themselves before the script looks.
constexpr int kUnmapWaitMs = 500;
constexpr int kUncoveredPaintMs = 100;

// Whether a control lets the script run on: a step into, and a step over that
// starts a run, pause again at once.
bool letsTheScriptRun(StartMode mode, bool starting)
{
    switch (mode) {
    case StartMode::Run:
    case StartMode::Debug:
    case StartMode::StepOut: return true;
    case StartMode::StepOver: return !starting;
    case StartMode::StepInto: return false;
    }
    return true;
}

// Runs the event loop (no user input) until `done` or `ms` have passed.
template <class Done>
void waitFor(Done done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

}  // namespace

void MainWindow::connectRunControls()
{
    clock_.start();
    runControls_->setSource([this] {
        ScriptSource source;
        source.text = editor_->toScriptText();
        source.breakpoints = editor_->breakpoints();
        return source;
    });
    connect(runControls_, &RunControls::debugRunNum, this, &MainWindow::deBugRunNum);
    connect(runControls_, &RunControls::deBugInfo, this, &MainWindow::debugInfo);
    connect(runControls_, &RunControls::showLogInfo, this, &MainWindow::logInfo);
    connect(runControls_, &RunControls::endThread, this, &MainWindow::onRunEnded);
    connect(editor_, &MycodeEdit::setDebug, runControls_, &RunControls::setBreakpoints);
}

bool MainWindow::hidesWhileRunning() const
{
    return QSettings().value(kHideKey, true).toBool();
}

void MainWindow::setHidesWhileRunning(bool on)
{
    QSettings settings;
    settings.setValue(kHideKey, on);
    settings.sync();
    if (hideWhileRunningAction_ && hideWhileRunningAction_->isChecked() != on)
        hideWhileRunningAction_->setChecked(on);
}

void MainWindow::reportRun(const QString& line)
{
    // In the log panel, and in the session's log beside the script's lines.
    logInfo(line);
    qInfo().noquote() << line;
}

void MainWindow::runControl(StartMode mode, void (RunControls::*call)())
{
    // A run that has ended reports its end before anything new starts.
    if (RunJs* run = runControls_->currentRun(); run && run->hasEnded())
        QCoreApplication::sendPostedEvents();
    const bool starting = !runControls_->isActive();
    if (starting) {
        exceptionMarker_->clear();
        reportRun(feedback_.started(mode, clock_.elapsed()));
        ownWindows_->start();
    }
    if (letsTheScriptRun(mode, starting)) {
        stoppedWhileHiding_ = false;
        hideForRun();
        // Stopped (by the global key) while the window went: the control is
        // void; a run that had not started yet has ended here.
        if (stoppedWhileHiding_) {
            stoppedWhileHiding_ = false;
            if (!runControls_->isActive())
                onRunEnded();
            return;
        }
    }
    (runControls_->*call)();
}

void MainWindow::hideForRun()
{
    if (closing_ || !isVisible() || !hidesWhileRunning())
        return;
    // Without the global stop key a hidden studio could not stop a script
    // that never ends: the window then stays (the engine's mask still keeps
    // searches off it).
    if (!stopKey_ || !stopKey_->isActive()) {
        static bool told = false;
        if (!told)
            qWarning().noquote() << "The window stays on the screen while scripts run: the "
                                    "global stop key is not available";
        told = true;
        return;
    }
    place_.remember(this);
    hiddenForRun_ = true;
    hide();
    hiding_ = true;
    QWindow* native = windowHandle();
    waitFor([native] { return !native || !native->isExposed(); }, kUnmapWaitMs);
    waitFor([this] { return stoppedWhileHiding_; }, kUncoveredPaintMs);
    hiding_ = false;
}

void MainWindow::comeBack()
{
    if (!hiddenForRun_ || closing_)
        return;
    hiddenForRun_ = false;
    place_.showAgain(this);
    activateWhenShown(this);
}

void MainWindow::comeForward()
{
    if (hiddenForRun_)
        comeBack();
    else if (isHidden())
        show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    activateWhenShown(this);
}

void MainWindow::on_btStar_clicked()
{
    runControl(StartMode::Run, &RunControls::run);
}

void MainWindow::on_btDebug_clicked()
{
    showVariablePanel();
    runControl(StartMode::Debug, &RunControls::debug);
}

void MainWindow::on_btStep_into_clicked()
{
    showVariablePanel();
    runControl(StartMode::StepInto, &RunControls::stepInto);
}

void MainWindow::on_btStep_over_clicked()
{
    showVariablePanel();
    runControl(StartMode::StepOver, &RunControls::stepOver);
}

void MainWindow::on_btStep_out_clicked()
{
    runControl(StartMode::StepOut, &RunControls::stepOut);
}

void MainWindow::on_btEnd_clicked()
{
    stopRun(false);
}

void MainWindow::stopRun(bool byGlobalKey)
{
    showCataloguePanel();
    if (RunJs* run = runControls_->currentRun(); (run && !run->hasEnded()) || hiding_)
        feedback_.stopRequested(byGlobalKey);
    if (hiding_)
        stoppedWhileHiding_ = true;
    comeBack();
    runControls_->stop();
}

void MainWindow::onRunEnded()
{
    const QString line = feedback_.ended(clock_.elapsed());
    if (!line.isEmpty())
        reportRun(line);
    ownWindows_->stop();
    comeBack();
}

bool MainWindow::isRunActive() const
{
    return runControls_->isActive();
}

bool MainWindow::stopRunAndWait(int timeoutMs)
{
    if (!runControls_->isActive())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(runControls_, &RunControls::endThread, &loop, &QEventLoop::quit);
    stopRun(false);
    if (runControls_->isActive()) {
        deadline.start(timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return !runControls_->isActive();
}

}  // namespace vantor
