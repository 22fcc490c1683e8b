// bench/soak: a robot's long day. Drives the engine through its C interface for
// a fixed number of cycles (robot_cycle.h), then starts and stops the studio's
// runs (studio_runs.h), and reports resident memory, open descriptors, threads
// and the time per cycle at the start and at the end of each phase, with the
// verdicts: memory grown by less than 10 MiB, no more descriptors or threads,
// the last cycles no more than 5 % slower than the first (by the clock, or by
// the processor time spent, which others' load on a shared machine leaves alone).
//
// Usage (on a private X display: its clicks and keys are harmless there):
//   bash tools/with-xvfb.sh build/bin/soak [--cycles N] [--runs N] [--window N] [--ocr-every N]
// Defaults: 20000 cycles, 1000 runs, windows of 1000, OCR every 100 cycles. The
// engine's and the debugger's log lines go to /dev/null (--log keeps them on
// standard error); the report goes to standard output. Exit status 1 when an
// operation gave a wrong result or a verdict failed.
#include <QApplication>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "process_figures.h"
#include "robot_cycle.h"
#include "studio_runs.h"
#include "tavix.h"

using namespace tavix::soak;

namespace {

FILE* report = stdout;

struct Options {
    int cycles = 20000;
    int runs = 1000;
    int window = 1000;
    int ocrEvery = 100;
    bool log = false;
};

Options parse(const QStringList& arguments)
{
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        const int value = i + 1 < arguments.size() ? arguments.at(i + 1).toInt() : 0;
        if (a == QLatin1String("--cycles"))
            options.cycles = value, ++i;
        else if (a == QLatin1String("--runs"))
            options.runs = value, ++i;
        else if (a == QLatin1String("--window"))
            options.window = value, ++i;
        else if (a == QLatin1String("--ocr-every"))
            options.ocrEvery = value, ++i;
        else if (a == QLatin1String("--log"))
            options.log = true;
    }
    return options;
}

void say(const QString& line)
{
    std::fprintf(report, "%s\n", qPrintable(line));
    std::fflush(report);
}

double mean(std::vector<double> values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The figures and times of one phase.
class Phase {
public:
    Phase(const char* name, int count, int window)
        : name_(name),
          count_(count),
          window_(std::max(1, std::min(window, count / 2))),
          start_(processFigures())
    {
        say(QStringLiteral("%1: %2 iterations, windows of %3").arg(name_).arg(count_).arg(window_));
        say(QStringLiteral("  at start:            %1").arg(describe(start_)));
    }

    void record(int index, double seconds)
    {
        times_.push_back(seconds);
        const double cpu = processCpuSeconds();
        cpuTimes_.push_back(cpu - lastCpu_);
        lastCpu_ = cpu;
        if (index + 1 == window_) {
            afterFirst_ = processFigures();
            say(QStringLiteral("  after first window:  %1").arg(describe(afterFirst_)));
        } else if ((index + 1) % window_ == 0) {
            // A line per window shows a trend before the end, and where it began.
            const std::vector<double> window(times_.end() - window_, times_.end());
            const std::vector<double> cpuWindow(cpuTimes_.end() - window_, cpuTimes_.end());
            say(QStringLiteral("  after %1:%2 %3, median %4 ms (processor %5 ms)")
                    .arg(index + 1)
                    .arg(QString(std::max(0, 13 - QString::number(index + 1).size()), ' '))
                    .arg(describe(processFigures()))
                    .arg(median(window) * 1e3, 0, 'f', 2)
                    .arg(median(cpuWindow) * 1e3, 0, 'f', 2));
        }
    }

    // Prints the end figures and verdicts; false when one fails.
    bool finish()
    {
        const ProcessFigures end = processFigures();
        say(QStringLiteral("  at end:              %1").arg(describe(end)));
        if (int(times_.size()) < 2 * window_) {
            say(QStringLiteral("  too few iterations for the verdicts"));
            return true;
        }
        const std::vector<double> first(times_.begin(), times_.begin() + window_);
        const std::vector<double> last(times_.end() - window_, times_.end());
        const double slower = median(last) / median(first) - 1;
        say(QStringLiteral(
                "  time per iteration:  first %1 ms (mean %2), last %3 ms (mean %4): %5 %")
                .arg(median(first) * 1e3, 0, 'f', 2)
                .arg(mean(first) * 1e3, 0, 'f', 2)
                .arg(median(last) * 1e3, 0, 'f', 2)
                .arg(mean(last) * 1e3, 0, 'f', 2)
                .arg(slower * 100, 0, 'f', 1));
        // The processor time the process spent on each iteration: what the code
        // costs, whatever else the machine was running meanwhile.
        const std::vector<double> firstCpu(cpuTimes_.begin(), cpuTimes_.begin() + window_);
        const std::vector<double> lastCpu(cpuTimes_.end() - window_, cpuTimes_.end());
        const double slowerCpu = median(lastCpu) / median(firstCpu) - 1;
        say(QStringLiteral(
                "  processor time:      first %1 ms (mean %2), last %3 ms (mean %4): %5 %")
                .arg(median(firstCpu) * 1e3, 0, 'f', 2)
                .arg(mean(firstCpu) * 1e3, 0, 'f', 2)
                .arg(median(lastCpu) * 1e3, 0, 'f', 2)
                .arg(mean(lastCpu) * 1e3, 0, 'f', 2)
                .arg(slowerCpu * 100, 0, 'f', 1));
        // Memory is compared from the end of the first window, once caches are warm.
        const double grown = end.residentMiB - afterFirst_.residentMiB;
        const bool memoryOk = grown < 10;
        const bool descriptorsOk = end.openDescriptors <= afterFirst_.openDescriptors;
        const bool threadsOk = end.threads <= afterFirst_.threads;
        // On a shared machine the clock also counts the others' work: slower by
        // the clock alone, with the processor time level, is their load.
        const bool speedOk = slower <= 0.05 || slowerCpu <= 0.05;
        say(QStringLiteral(
                "  verdicts: memory +%1 MiB since the first window (+%2 since start) %3; "
                "descriptors %4; threads %5; speed %6")
                .arg(grown, 0, 'f', 1)
                .arg(end.residentMiB - start_.residentMiB, 0, 'f', 1)
                .arg(memoryOk ? "ok" : "FAILED")
                .arg(descriptorsOk ? "ok" : "FAILED")
                .arg(threadsOk ? "ok" : "FAILED")
                .arg(speedOk ? "ok" : "FAILED"));
        return memoryOk && descriptorsOk && threadsOk && speedOk;
    }

private:
    QString name_;
    int count_;
    int window_;
    ProcessFigures start_;
    ProcessFigures afterFirst_;
    std::vector<double> times_;
    std::vector<double> cpuTimes_;
    double lastCpu_ = processCpuSeconds();
};

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const Options options = parse(app.arguments());
    // The report keeps the real standard output; the log lines and the
    // debugger's trace of every statement go to /dev/null.
    report = fdopen(dup(STDOUT_FILENO), "w");
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    if (!options.log)
        dup2(null, STDERR_FILENO);
    close(null);
    TX_api_initialize();

    bool ok = true;
    if (options.cycles > 0) {
        RobotCycle robot(options.ocrEvery);
        if (!robot.ready()) {
            say(QStringLiteral(
                "the picture window did not appear on the screen (is there a display?)"));
            return 1;
        }
        Phase phase("engine cycles", options.cycles, options.window);
        for (int i = 0; i < options.cycles; ++i) {
            const auto start = std::chrono::steady_clock::now();
            robot.run(i);
            phase.record(i, seconds(start));
        }
        ok = phase.finish() && ok;
        for (auto it = robot.failures().begin(); it != robot.failures().end(); ++it)
            say(QStringLiteral("  wrong results: %1 x %2").arg(it.value()).arg(it.key()));
        ok = ok && robot.failures().isEmpty();
    }
    if (options.runs > 0) {
        StudioRuns runs;
        Phase phase("studio runs", options.runs,
                    std::min(options.window, std::max(1, options.runs / 10)));
        int stuck[2] = {0, 0};
        for (int i = 0; i < options.runs; ++i) {
            const bool busy = i % 2 == 0;
            const RunOutcome outcome = runs.run(busy);
            stuck[busy] += !outcome.ended;
            phase.record(i, outcome.seconds);
        }
        ok = phase.finish() && ok;
        say(QStringLiteral("  runs that did not end within 10 s of their stop: %1 busy, %2 paused")
                .arg(stuck[1])
                .arg(stuck[0]));
        ok = ok && stuck[0] == 0 && stuck[1] == 0;
    }
    return ok ? 0 : 1;
}
