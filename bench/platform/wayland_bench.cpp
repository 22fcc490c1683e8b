// The wlroots backend on a headless sway (run through tools/with-sway.sh):
// - one 1920x1080 grab through screencopy in process, single grabs (each after
//   a pause, as a script grabs) and back to back, against `grim -t ppm` to
//   /dev/null, the external tool users know, timed in the same run (ratio
//   grab / grim; the aim is at most 0.2 for the single grab);
// - a pointer move until the probe client reports it: its latency.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tavix/platform/backends.h"
#include "tavix/platform/input.h"
#include "tavix/platform/screen.h"
#include "tavix/platform/session.h"

namespace {

namespace platform = tavix::platform;
using Clock = std::chrono::steady_clock;

constexpr int kSamples = 20;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool onWlroots(benchmark::State& state)
{
    if (platform::sessionBackend().backend == platform::Backend::Wlroots && platform::screen())
        return true;
    state.SkipWithError("needs a wlroots compositor (run through tools/with-sway.sh)");
    return false;
}

double grimMs()
{
    const auto start = Clock::now();
    const int status = std::system("grim -t ppm - > /dev/null 2>&1");
    const double ms = msSince(start);
    return status == 0 ? ms : -1;
}

void BM_ScreencopySingleVsGrim(benchmark::State& state)
{
    if (!onWlroots(state))
        return;
    platform::ScreenBackend* screen = platform::screen();
    screen->grab();  // buffers and the first frame settle
    for (auto _ : state) {
        std::vector<double> grabs, grims;
        for (int i = 0; i < kSamples; ++i) {
            // A script grabs now and then: the compositor has idled meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const auto start = Clock::now();
            const platform::PixelBuffer pixels = screen->grab();
            grabs.push_back(msSince(start));
            benchmark::DoNotOptimize(pixels.pixels.get());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            grims.push_back(grimMs());
        }
        state.counters["grab_ms"] = median(grabs);
        state.counters["grim_ms"] = median(grims);
        state.counters["ratio"] = median(grabs) / median(grims);
    }
}
BENCHMARK(BM_ScreencopySingleVsGrim)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ScreencopyBackToBack(benchmark::State& state)
{
    if (!onWlroots(state))
        return;
    platform::ScreenBackend* screen = platform::screen();
    for (auto _ : state) {
        std::vector<double> grabs;
        for (int i = 0; i < kSamples; ++i) {
            const auto start = Clock::now();
            const platform::PixelBuffer pixels = screen->grab();
            grabs.push_back(msSince(start));
            benchmark::DoNotOptimize(pixels.pixels.get());
        }
        std::vector<double> grims;
        for (int i = 0; i < kSamples; ++i)
            grims.push_back(grimMs());
        state.counters["grab_ms"] = median(grabs);
        state.counters["grim_ms"] = median(grims);
        state.counters["ratio"] = median(grabs) / median(grims);
    }
}
BENCHMARK(BM_ScreencopyBackToBack)->Iterations(1)->Unit(benchmark::kMillisecond);

// The probe client as a child whose standard output we read.
struct Probe {
    int out = -1;
    pid_t pid = -1;
    std::string buffer;

    bool start()
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        char program[] = TAVIX_PROBE_CLIENT;
        char* arguments[] = {program, nullptr};
        const int failed = posix_spawn(&pid, program, &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        out = pipeEnds[0];
        return failed == 0;
    }

    ~Probe()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            close(out);
    }

    // Waits for a line that starts with `wanted`, or with `other` when given.
    bool waitFor(const std::string& wanted, int timeoutMs, const std::string& other = {})
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            std::size_t end;
            while ((end = buffer.find('\n')) != std::string::npos) {
                const std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                if (line.rfind(wanted, 0) == 0 || (!other.empty() && line.rfind(other, 0) == 0))
                    return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd watched{out, POLLIN, 0};
            if (poll(&watched, 1, int(left.count())) <= 0)
                return false;
            char chunk[4096];
            const ssize_t got = read(out, chunk, sizeof chunk);
            if (got <= 0)
                return false;
            buffer.append(chunk, std::size_t(got));
        }
    }
};

void BM_PointerMoveToArrival(benchmark::State& state)
{
    if (!onWlroots(state))
        return;
    platform::input();  // the devices first: the probe focuses the keyboard once it exists
    Probe probe;
    if (!probe.start() || !probe.waitFor("ready", 5000)) {
        state.SkipWithError("the probe client did not start");
        return;
    }
    // The probe floats at (120, 80) (with-sway.sh's rule) once sway has placed
    // it; moves alternate between two points inside it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<double> latencies;
    for (auto _ : state) {
        latencies.clear();
        for (int i = 0; i < kSamples; ++i) {
            const int x = 120 + 50 + (i % 2) * 100, y = 80 + 60 + i;
            const auto start = Clock::now();
            platform::input().setCursorPos(x, y);
            const std::string at = std::to_string(x - 120) + " " + std::to_string(y - 80);
            if (!probe.waitFor("motion " + at, 2000, "enter " + at)) {
                std::fprintf(stderr, "no move to %s; probe said: %s\n", at.c_str(),
                             probe.buffer.c_str());
                state.SkipWithError("a move did not arrive");
                break;
            }
            latencies.push_back(msSince(start));
        }
        if (!latencies.empty())
            state.counters["latency_ms"] = median(latencies);
    }
}
BENCHMARK(BM_PointerMoveToArrival)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
